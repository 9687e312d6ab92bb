/*
 * Joins a picture window of Qt widgets to the picture model behind it. The canvas turns paint,
 * wheel, mouse, key and resize events into calls on the model, and the model answers through the
 * TPictureView overrides, which set texts, cursors, menu states and the window's place. A redraw
 * makes a round trip: Invalidate() schedules a paint, and paintEvent() then has the model draw
 * through a TQtPainter. Widgets and timer are made before the model, and the model is destroyed
 * before them. Texts from the model are Windows-1252 and become QStrings here.
 */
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
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

#include "gui/qt/EditorText.h"
#include "gui/qt/QtPainter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A label that shortens its text with "..." to the room it has, so that the findings
// leave the pointer's parts of the foot bar alone; the whole text is its hint.
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // QLabel would ask for the width of its whole text; a minimum of zero lets the layout squeeze
    // the label, while the height stays the font's.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Only the drawing is shortened: text() stays whole, and SetFootText() relies on that when it
    // copies it into the tooltip.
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

TScreenRect ScreenRectOf(const QRect& rect) {
    // QRect::right() is left + width - 1, so the far edges are worked out from the size: left 10
    // and width 100 give 110, one past the last pixel, not 109.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Other buttons, such as back and forward, give no value, and the press and release handlers then
// leave the model alone.
std::optional<TPointerButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return TPointerButton::Left;
    case Qt::MiddleButton:
        return TPointerButton::Middle;
    case Qt::RightButton:
        return TPointerButton::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

// The window makes its canvas before its model, so nothing here may call Model().
TPictureCanvas::TPictureCanvas(TPictureWindow& window) : QWidget(&window), window_(window) {
    // Without tracking, Qt sends moves only while a button is held, and the model would miss the
    // pointer passing over the picture.
    setMouseTracking(true);
    // A click or Tab gives the canvas the keyboard, which keyPressEvent() needs.
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that each paint covers the whole widget, so no background is drawn first; the
    // fillRect() in paintEvent() keeps that promise.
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
    // A notch is 120; finer wheels send parts of it, which zoom as they come.
    const double steps = event->angleDelta().y() / 120.0;
    // A delta of 30 is a quarter step and -240 is two steps the other way; a purely sideways turn
    // has y 0 and is accepted without reaching the model.
    if (steps != 0) window_.Model().WheelTurned(PointOf(event->position()), steps);
    event->accept();
}

void TPictureCanvas::mousePressEvent(QMouseEvent* event) {
    const std::optional<TPointerButton> button = ButtonOf(event->button());
    if (!button) return;
    window_.Model().ButtonPressed(*button, PointOf(event->position()),
                                  event->modifiers().testFlag(Qt::ControlModifier));
    // The model decides whether a press starts a drag, so it is asked only after it has been told
    // of the press.
    if (window_.Model().Dragging()) setCursor(Qt::ClosedHandCursor);
}

void TPictureCanvas::mouseMoveEvent(QMouseEvent* event) {
    window_.Model().PointerMoved(PointOf(event->position()));
}

void TPictureCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<TPointerButton> button = ButtonOf(event->button());
    if (!button) return;
    window_.Model().ButtonReleased(*button, PointOf(event->position()));
    // Releasing one of several held buttons need not end the drag; the hand stays for as long as
    // the model says it goes on.
    if (!window_.Model().Dragging()) setCursor(Qt::CrossCursor);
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
    Pointer = new QLabel(this);
    Cell = new QLabel(this);
    Findings = new TElidedLabel(this);
    for (const TFootPart part : FootBarParts) {
        QLabel* label = FootLabel(part);
        // Keeps Qt from taking a text that looks like markup for rich text.
        label->setTextFormat(Qt::PlainText);
        // The parts stand apart as the one-line foot bar's four spaces set them.
        if (part != FootBarParts.back())
            label->setContentsMargins(0, 0, label->fontMetrics().horizontalAdvance(u"    "_s), 0);
        // The findings take the room left; long ones are cut, and told whole on hovering.
        statusBar()->addWidget(label, part == TFootPart::Findings ? 1 : 0);
    }
    redrawTimer_ = new QTimer(this);
    // Each start leads to one RedrawTimerFired(); the model has to ask again for another.
    redrawTimer_->setSingleShot(true);
    resize(PictureDefaultWidth, PictureDefaultHeight);
    // The view is a private base, so this conversion works only inside the class and its friend.
    // The model comes after the labels, canvas and timer that its view calls use.
    model_ = std::make_unique<TPictureModel>(static_cast<TPictureView&>(*this), host,
                                             std::move(environment));
    connect(redrawTimer_, &QTimer::timeout, this, [this] { model_->RedrawTimerFired(); });
    // SetKindChecked() and SetCommandEnabled() index MenuActions by position in PictureMenu, so
    // neither may be called before this.
    BuildMenu();
}

TPictureWindow::~TPictureWindow() {
    // The worker stops before the window it reports to goes.
    model_.reset();
}

// Turns the flat table into menus. Each item adds exactly one entry to MenuActions, so an index
// means the same item in both.
void TPictureWindow::BuildMenu() {
    // The group is exclusive: checking one kind unchecks the one before.
    auto* kinds = new QActionGroup(this);
    QMenu* menu = nullptr;
    std::string_view menuCaption;
    for (const TPictureMenuItem& item : PictureMenu) {
        // A new menu starts whenever the caption changes, so the items of one menu must stand
        // together in the table; a caption coming back later would open a second menu.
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
        // "A\tCtrl+B" has its tab at 1: the caption is "A" and the key "Ctrl+B". Without a tab the
        // index is -1, and the whole text is the caption.
        const qsizetype tab = caption.indexOf(u'\t');
        QAction* action = menu->addAction(tab < 0 ? caption : caption.left(tab));
        if (tab >= 0) action->setShortcut(QKeySequence::fromString(caption.mid(tab + 1)));
        if (item.kind) {
            action->setCheckable(true);
            kinds->addAction(action);
        }
        // Commands that need an area start disabled and stay so until SetCommandEnabled() turns
        // them on.
        if (item.command && NeedsArea(*item.command)) action->setEnabled(false);
        // The lambda holds a reference to the table's own element, not a copy, so PictureMenu must
        // outlive the actions.
        connect(action, &QAction::triggered, this, [this, &item] { model_->MenuCommand(item); });
        MenuActions.push_back(action);
    }
}

QRect TPictureWindow::BesideMainWindow() const {
    const QWidget* main = parentWidget();
    if (!main) return QRect(pos(), size());
    const QRect frame = main->frameGeometry();
    const QScreen* screen = main->screen();
    const QRect room = screen ? screen->availableGeometry() : frame;
    // What title bar and borders add to the size: a frame of 816 by 639 around 800 by 600 gives 16
    // and 39.
    const QSize frameExtra = frameGeometry().size() - size();
    const TWindowPlace place = PictureWindowBeside(ScreenRectOf(room), ScreenRectOf(frame),
                                                   frameExtra.width(), frameExtra.height());
    return {place.left, place.top, place.width, place.height};
}

QLabel* TPictureWindow::FootLabel(TFootPart part) const {
    switch (part) {
    case TFootPart::Pointer:
        return Pointer;
    case TFootPart::Cell:
        return Cell;
    case TFootPart::Findings:
        break;
    }
    return Findings;
}

void TPictureWindow::ShowAndRaise() {
    // Only a hidden window is placed anew; one already visible is raised where it stands.
    if (!isVisible()) {
        const QWidget* main = parentWidget();
        const bool overMain = main && main->frameGeometry().intersects(frameGeometry());
        // A place kept from a screen that is no longer there would hide the window.
        const bool onAScreen = QGuiApplication::screenAt(QRect(pos(), size()).center());
        // The centre stands for the whole window: at 100,100 with 400 by 300 it is 299,249, so a
        // window partly off the screen still counts as on it.
        if (placement_.ShowsBeside(onAScreen, overMain)) {
            const QRect place = BesideMainWindow();
            move(place.topLeft());
            resize(place.size());
        }
    }
    // show() alone would leave a minimised window minimised.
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
    for (const TFootPart part : FootBarParts)
        FootLabel(part)->setText(FromCp1252(FootPartText(text, part)));
    Findings->setToolTip(Findings->text());
}

void TPictureWindow::SetMessage(std::string_view message) {
    // An empty message brings the picture back at the next paint.
    Canvas->message = FromCp1252(message);
    Canvas->update();
}

void TPictureWindow::Invalidate() {
    // Only schedules a paint; several calls before the event loop runs end in one.
    Canvas->update();
}

double TPictureWindow::CanvasWidth() const {
    return Canvas->width();
}

double TPictureWindow::CanvasHeight() const {
    return Canvas->height();
}

void TPictureWindow::StartRedrawTimer(int milliseconds) {
    // Starting a running timer drops its old deadline and counts afresh.
    redrawTimer_->start(milliseconds);
}

// setChecked() does not emit triggered(), so the model's own choice does not come back to it as a
// menu command.
void TPictureWindow::SetKindChecked(TOutputKindId kind) {
    for (std::size_t i = 0; i < PictureMenu.size(); ++i)
        if (PictureMenu[i].kind == kind && MenuActions[i]) MenuActions[i]->setChecked(true);
}

double TPictureWindow::DragThreshold() const {
    return QGuiApplication::styleHints()->startDragDistance();
}

void TPictureWindow::SetCommandEnabled(TPictureCommand command, bool enabled) {
    for (std::size_t i = 0; i < PictureMenu.size(); ++i)
        if (PictureMenu[i].command == command && MenuActions[i])
            MenuActions[i]->setEnabled(enabled);
}

void TPictureWindow::SetBusy(bool busy) {
    Canvas->setCursor(busy ? Qt::BusyCursor : Qt::CrossCursor);
}

TWindowPlace TPictureWindow::Place() const {
    // pos() is the frame's corner but size() leaves the frame out. SetPlace() hands the same pair
    // to move() and resize(), so a place read here can be set again unchanged.
    const QRect place = placement_.IsPlaced() ? QRect(pos(), size()) : BesideMainWindow();
    return {place.x(), place.y(), place.width(), place.height()};
}

void TPictureWindow::SetPlace(TWindowPlace place) {
    move(place.left, place.top);
    resize(place.width, place.height);
    placement_.Placed();
}

bool TPictureWindow::OpenFile(std::string_view nativePath) {
    // Without an opener the answer is false. The length is passed along because a string_view need
    // not end in a null.
    return openUrl_ && openUrl_(QUrl::fromLocalFile(QFile::decodeName(QByteArray(
                           nativePath.data(), static_cast<qsizetype>(nativePath.size())))));
}

// Even a call from the UI thread only queues the work, so it has not run yet when this returns.
void TPictureWindow::RunOnUiThread(std::function<void()> work) {
    // Queued to this window: dropped if it is gone before the event loop gets to it.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}
