// A picture window as the picture model sees it: what it was asked to show, and the work
// the model's worker hands to the UI thread, run when a test says so.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "window/PictureModel.h"

class TRecordingPictureView : public TPictureView {
public:
    bool shown = false;
    int raised = 0;
    std::string title;
    TFootText foot;
    std::string message;
    std::vector<std::string> messages; // every message set, in order
    int invalidated = 0;
    std::vector<int> timerStarts; // the delays asked for
    std::optional<TOutputKindId> checked;
    TWindowPlace place{700, 40, 800, 600};
    std::vector<std::string> opened;
    bool opens = true;
    double width = 800, height = 600;

    void ShowAndRaise() override {
        shown = true;
        ++raised;
    }
    bool IsShown() const override { return shown; }
    void SetTitle(std::string_view text) override { title = text; }
    void SetFootText(const TFootText& text) override { foot = text; }
    void SetMessage(std::string_view text) override {
        message = text;
        messages.emplace_back(text);
    }
    void Invalidate() override { ++invalidated; }
    double CanvasWidth() const override { return width; }
    double CanvasHeight() const override { return height; }
    void StartRedrawTimer(int milliseconds) override { timerStarts.push_back(milliseconds); }
    void SetKindChecked(TOutputKindId kind) override { checked = kind; }
    std::map<TPictureCommand, bool> enabled; // as last set
    void SetCommandEnabled(TPictureCommand command, bool on) override { enabled[command] = on; }
    TWindowPlace Place() const override { return place; }
    void SetPlace(TWindowPlace p) override { place = p; }
    bool OpenFile(std::string_view path) override {
        opened.emplace_back(path);
        return opens;
    }
    void RunOnUiThread(std::function<void()> work) override {
        {
            const std::lock_guard lock(mutex_);
            queued_.push_back(std::move(work));
        }
        arrived_.notify_all();
    }

    // Runs the work handed over until the model has no build left, as the UI thread's
    // event loop would. False when the worker did not answer in time.
    bool Settle(const TPictureModel& model) {
        while (model.Building()) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                if (!arrived_.wait_for(lock, std::chrono::seconds(30),
                                       [this] { return !queued_.empty(); }))
                    return false;
                work = std::move(queued_.front());
                queued_.pop_front();
            }
            work();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> queued_;
};

// The main window as the picture sees it.
class TRecordingPictureHost : public TPictureHost {
public:
    TPictureSource source;
    std::string memo;
    std::vector<std::string> errors;

    TPictureSource PictureSource() const override { return source; }
    std::string definitionFile;
    std::string DefinitionFile() const override { return definitionFile; }
    void ReportInMemo(std::string_view text) override { memo = text; }
    void ReportError(std::string_view text) override { errors.emplace_back(text); }
    int indexExports = 0;
    void ExportSheetIndexRequested() override { ++indexExports; }
    // The keys set, each call's in turn, as "[section] key=value" lines.
    std::vector<std::string> keysSet;
    bool SetSectionKeys(std::string_view section, const std::vector<TKeyValue>& values) override {
        for (const auto& [key, value] : values)
            keysSet.push_back("[" + std::string(section) + "] " + key + "=" + value);
        return true;
    }
};
