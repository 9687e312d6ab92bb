// The picture window in Qt: a top-level window beside the main window with the menu of
// PictureMenu.h, a canvas and a foot bar; its events go to the picture model, which
// decides everything.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>

#include "window/PictureFootBar.h"
#include "window/PictureModel.h"
#include "window/PicturePlacement.h"
#include "window/PictureView.h"

class QAction;
class QLabel;
class QTimer;
class TPictureWindow;

// The picture itself: painted by the model, the wheel, drags, the pointer and its size
// passed to it.
class TPictureCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TPictureCanvas(TPictureWindow& window);
    // Shown instead of the picture when not empty.
    QString message;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPictureWindow& window_;
};

class TPictureWindow : public QMainWindow, private TPictureView {
    Q_OBJECT

public:
    // `parent` is the main window: the picture window is a window of its own beside it,
    // and goes with it.
    TPictureWindow(TPictureHost& host, TPictureEnvironment environment,
                   std::function<bool(const QUrl&)> openUrl, QWidget* parent);
    ~TPictureWindow() override;

    TPictureModel& Model() { return *model_; }
    TPictureCanvas* Canvas = nullptr;
    // The foot bar's parts (PictureFootBar.h): the pointer's coordinates, the cell under
    // it, the findings.
    QLabel* Pointer = nullptr;
    QLabel* Cell = nullptr;
    QLabel* Findings = nullptr;
    // The menu's actions, in the order of PictureMenu (null for separators).
    std::vector<QAction*> MenuActions;

private:
    friend class TPictureCanvas;

    // TPictureView
    void ShowAndRaise() override;
    bool IsShown() const override;
    void SetTitle(std::string_view title) override;
    void SetFootText(const TFootText& text) override;
    void SetMessage(std::string_view message) override;
    void Invalidate() override;
    double CanvasWidth() const override;
    double CanvasHeight() const override;
    void StartRedrawTimer(int milliseconds) override;
    void SetKindChecked(TOutputKindId kind) override;
    void SetCommandEnabled(TPictureCommand command, bool enabled) override;
    void SetBusy(bool busy) override;
    double DragThreshold() const override;
    TWindowPlace Place() const override;
    void SetPlace(TWindowPlace place) override;
    bool OpenFile(std::string_view nativePath) override;
    void RunOnUiThread(std::function<void()> work) override;

    void BuildMenu();
    // Where the window goes until the settings or the user place it.
    QRect BesideMainWindow() const;
    QLabel* FootLabel(TFootPart part) const;

    std::function<bool(const QUrl&)> openUrl_;
    QTimer* redrawTimer_ = nullptr;
    TPicturePlacement placement_;
    std::unique_ptr<TPictureModel> model_;
};
