#include "gui/qt/PictureWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include "gui/qt/EditorText.h"
#include "gui/qt/QtPainter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The size of a picture window the settings have not placed, beside the main window.
constexpr int DefaultWidth = 800, DefaultHeight = 600, MinimumWidth = 300, GapToMainWindow = 8;

// A label that shortens its text with "..." to the room it has, so that the findings
// leave the pointer's parts of the foot bar alone; the whole text is its hint.
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

TPoint PointOf(const QPointF& p) {
    return {p.x(), p.y()};
}

} // namespace

TPictureCanvas::TPictureCanvas(TPictureWindow& window) : QWidget(&window), window_(window) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void TPictureCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!message.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                         message);
        return;
    }
    TQtPainter surface(painter);
    window_.Model().Paint(surface, {static_cast<double>(width()), static_cast<double>(height())});
}

void TPictureCanvas::wheelEvent(QWheelEvent* event) {
    wheelSteps_ += event->angleDelta().y() / 120.0;
    // A notch is 120; finer wheels send parts of it, which zoom as they come.
    if (wheelSteps_ != 0) window_.Model().WheelTurned(PointOf(event->position()), wheelSteps_);
    wheelSteps_ = 0;
    event->accept();
}

void TPictureCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        dragFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void TPictureCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (dragFrom_) {
        window_.Model().Dragged(at.x() - dragFrom_->x(), at.y() - dragFrom_->y());
        dragFrom_ = at;
    }
    window_.Model().PointerMoved(PointOf(at));
}

void TPictureCanvas::mouseReleaseEvent(QMouseEvent*) {
    dragFrom_.reset();
    setCursor(Qt::CrossCursor);
}

void TPictureCanvas::leaveEvent(QEvent*) {
    window_.Model().PointerLeft();
}

void TPictureCanvas::keyPressEvent(QKeyEvent* event) {
    // Also when the menu's key is not at hand (the menu bar hidden or another window's
    // menu active).
    if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier)
        window_.Model().HomePressed();
    else
        QWidget::keyPressEvent(event);
}

void TPictureCanvas::resizeEvent(QResizeEvent*) {
    window_.Model().Resized({static_cast<double>(width()), static_cast<double>(height())});
}

TPictureWindow::TPictureWindow(TPictureHost& host, TPictureEnvironment environment,
                               std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : QMainWindow(parent, Qt::Window), openUrl_(std::move(openUrl)) {
    setObjectName(u"PictureWindow"_s);
    Canvas = new TPictureCanvas(*this);
    setCentralWidget(Canvas);
    Findings = new TElidedLabel(this);
    Pointer = new QLabel(this);
    Cell = new QLabel(this);
    Findings->setTextFormat(Qt::PlainText);
    Pointer->setTextFormat(Qt::PlainText);
    Cell->setTextFormat(Qt::PlainText);
    // The findings take the room left; long ones are cut, and told whole on hovering.
    statusBar()->addWidget(Findings, 1);
    statusBar()->addPermanentWidget(Cell);
    statusBar()->addPermanentWidget(Pointer);
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setSingleShot(true);
    resize(DefaultWidth, DefaultHeight);
    model_ = std::make_unique<TPictureModel>(static_cast<TPictureView&>(*this), host,
                                             std::move(environment));
    connect(redrawTimer_, &QTimer::timeout, this, [this] { model_->RedrawTimerFired(); });
    BuildMenu();
}

TPictureWindow::~TPictureWindow() {
    // The worker stops before the window it reports to goes.
    model_.reset();
}

void TPictureWindow::BuildMenu() {
    auto* kinds = new QActionGroup(this);
    QMenu* menu = nullptr;
    std::string_view menuCaption;
    for (const TPictureMenuItem& item : PictureMenu) {
        if (!menu || item.menu != menuCaption) {
            menu = menuBar()->addMenu(FromCp1252(item.menu));
            menuCaption = item.menu;
        }
        if (!item.command) {
            menu->addSeparator();
            MenuActions.push_back(nullptr);
            continue;
        }
        // "\t" parts the caption from its key, as in a Windows menu.
        const QString caption = FromCp1252(item.caption);
        const qsizetype tab = caption.indexOf(u'\t');
        QAction* action = menu->addAction(tab < 0 ? caption : caption.left(tab));
        if (tab >= 0) action->setShortcut(QKeySequence::fromString(caption.mid(tab + 1)));
        if (item.kind) {
            action->setCheckable(true);
            kinds->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, &item] { model_->MenuCommand(item); });
        MenuActions.push_back(action);
    }
}

QRect TPictureWindow::BesideMainWindow() const {
    const QWidget* main = parentWidget();
    QRect place(pos(), size());
    if (!main) return place;
    // On the main window's right where it fits, else on its left, else on the side with
    // more room, narrowed to it: never over the main window while the screen has room.
    const QRect frame = main->frameGeometry();
    const QScreen* screen = main->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(frame.topLeft(), place.size());
    const int right = room.right() - frame.right() - GapToMainWindow;
    const int left = frame.left() - room.left() - GapToMainWindow;
    place.moveTop(frame.top());
    if (right >= place.width() || right >= left) {
        place.setWidth(std::max(MinimumWidth, std::min(place.width(), right)));
        place.moveLeft(frame.right() + 1 + GapToMainWindow);
    } else {
        place.setWidth(std::max(MinimumWidth, std::min(place.width(), left)));
        place.moveLeft(frame.left() - GapToMainWindow - place.width());
    }
    return place;
}

void TPictureWindow::ShowAndRaise() {
    // A place kept from a screen that is no longer there would hide the window.
    if (placed_ && !QGuiApplication::screenAt(QRect(pos(), size()).center())) placed_ = false;
    if (!placed_) {
        const QRect place = BesideMainWindow();
        move(place.topLeft());
        resize(place.size());
        placed_ = true;
    }
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

bool TPictureWindow::IsShown() const {
    return isVisible();
}

void TPictureWindow::SetTitle(std::string_view title) {
    setWindowTitle(FromCp1252(title));
}

void TPictureWindow::SetFootText(const TFootText& text) {
    Findings->setText(FromCp1252(text.findings));
    Findings->setToolTip(FromCp1252(text.findings));
    Pointer->setText(FromCp1252(text.pointer));
    Cell->setText(FromCp1252(text.cell));
}

void TPictureWindow::SetMessage(std::string_view message) {
    Canvas->message = FromCp1252(message);
    Canvas->update();
}

void TPictureWindow::Invalidate() {
    Canvas->update();
}

double TPictureWindow::CanvasWidth() const {
    return Canvas->width();
}

double TPictureWindow::CanvasHeight() const {
    return Canvas->height();
}

void TPictureWindow::StartRedrawTimer(int milliseconds) {
    redrawTimer_->start(milliseconds);
}

void TPictureWindow::SetKindChecked(TOutputKindId kind) {
    for (std::size_t i = 0; i < PictureMenu.size(); ++i)
        if (PictureMenu[i].kind == kind && MenuActions[i]) MenuActions[i]->setChecked(true);
}

void TPictureWindow::SetBusy(bool busy) {
    Canvas->setCursor(busy ? Qt::BusyCursor : Qt::CrossCursor);
}

TWindowPlace TPictureWindow::Place() const {
    const QRect place = placed_ ? QRect(pos(), size()) : BesideMainWindow();
    return {place.x(), place.y(), place.width(), place.height()};
}

void TPictureWindow::SetPlace(TWindowPlace place) {
    move(place.left, place.top);
    resize(place.width, place.height);
    placed_ = true;
}

bool TPictureWindow::OpenFile(std::string_view nativePath) {
    return openUrl_ && openUrl_(QUrl::fromLocalFile(QFile::decodeName(QByteArray(
                           nativePath.data(), static_cast<qsizetype>(nativePath.size())))));
}

void TPictureWindow::RunOnUiThread(std::function<void()> work) {
    // Queued to this window: dropped if it is gone before the event loop gets to it.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}
