/*
 * Draws an SVG document as a single scene item and zooms by changing the view's transform. ShowSvg
 * loads the data, sizes the scene to the picture and fits it; wheel and keys then scale the view
 * until FitToWindow starts over.
 */
#include "app/mainwindow/qt/PreviewView.h"

#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QKeyEvent>
#include <QSvgRenderer>
#include <QWheelEvent>

TPreviewView::TPreviewView(QWidget* parent)
    : QGraphicsView(parent), scene_(new QGraphicsScene(this)), renderer_(new QSvgRenderer(this)) {
    setScene(scene_);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::white);
    resize(900, 700);
}

bool TPreviewView::ShowSvg(const QByteArray& svg) {
    // The old item goes before the renderer it draws with is reloaded, so a failed load leaves an
    // empty view.
    scene_->clear();
    if (!renderer_->load(svg)) return false;
    auto* item = new QGraphicsSvgItem;
    item->setSharedRenderer(renderer_);
    scene_->addItem(item);
    scene_->setSceneRect(item->boundingRect());
    FitToWindow();
    return true;
}

void TPreviewView::FitToWindow() {
    resetTransform();
    fitInView(scene_->sceneRect(), Qt::KeepAspectRatio);
}

void TPreviewView::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    const double factor = steps > 0 ? 1.25 : 0.8;
    // One pass per whole notch of 120: a delta of 240 scales by 1.25 twice, 1.5625 in all. The i
    // == 0 test gives a delta of 60, half a notch, one pass too.
    for (int i = 0; i < static_cast<int>(std::abs(steps)) || i == 0; ++i)
        scale(factor, factor);
    event->accept();
}

void TPreviewView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_0) {
        FitToWindow();
        return;
    }
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus) {
        const double factor = event->key() == Qt::Key_Plus ? 1.25 : 0.8;
        scale(factor, factor);
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
