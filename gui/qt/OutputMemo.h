// The output memo: a read-only text box that keeps the produced file's bytes once (with
// an index of line starts) and draws only the lines in view, so that outputs of
// millions of lines show at once. Scrolling, Page Up/Down, Ctrl+Home/End, the mouse
// wheel, selecting with mouse and keyboard, Ctrl+A and copying work as in a text box.
#pragma once

#include <memory>
#include <string>

#include <QAbstractScrollArea>

#include "window/CharAdvances.h"
#include "window/OutputLines.h"
#include "window/OutputMemoMenu.h"
#include "window/OutputMemoPlaces.h"
#include "window/OutputMemoText.h"

class TOutputMemo : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TOutputMemo(QWidget* parent = nullptr);

    // Shows the lines of `text` (Windows-1252, lines ended by CR LF), from the top.
    void SetText(std::shared_ptr<const std::string> text);
    const TOutputLines& Lines() const { return text_.Lines(); }
    // The whole text as shown, lines joined by "\n".
    QString PlainText() const;

    // The selection, lines joined by "\n"; empty when nothing is selected.
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;
    TTextPlace Caret() const { return text_.Caret(); }
    // The first line in view, and how many lines fit the view.
    std::size_t FirstVisibleLine() const;
    std::size_t VisibleLineCount() const;
    // The width of the widest line in pixels, which the horizontal scroll reaches.
    int ContentWidth() const { return contentWidth_; }

signals:
    // The user asked for the picture of the file shown (context menu or double click).
    void previewRequested();
    // The user asked for the sheet index of the section (context menu).
    void exportIndexRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The memo's font as drawn: advances summed per character must add up to what is
    // drawn, so without kerning and shaping.
    QFont DrawFont() const;
    void MeasureCharacters();
    void MeasureContentWidth();
    int LineHeight() const;
    int Margin() const;
    void UpdateScrollBars();
    void MoveCaret(TTextPlace place, bool keepAnchor);
    // The caret moved: scrolled into view and drawn.
    void CaretMoved();
    // A command of the context menu.
    void Run(TMemoCommand command);
    void EnsureVisible(TTextPlace place);
    TTextPlace PlaceAt(const QPoint& viewportPoint) const;
    int XOf(std::size_t line, std::size_t column) const;

    TCharAdvances<qreal> advances_;
    TOutputMemoText text_;
    int contentWidth_ = 0;
};
