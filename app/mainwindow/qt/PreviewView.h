// The picture of a script in a window of its own: the wheel zooms (about the mouse), a
// drag pans, "0" fits the picture to the window again.
#pragma once

#include <QByteArray>
#include <QGraphicsView>

class QGraphicsScene;
class QSvgRenderer;

class TPreviewView : public QGraphicsView {
    Q_OBJECT

public:
    explicit TPreviewView(QWidget* parent = nullptr);
    // Shows the SVG document; false when it cannot be read as one.
    bool ShowSvg(const QByteArray& svg);
    void FitToWindow();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGraphicsScene* scene_;
    QSvgRenderer* renderer_;
};
