// The Qt widgets made from the layout table: places, sizes, fonts, texts, hints, tab
// order and access keys; and the captions the model sets at creation.
#include <algorithm>

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/qt/ClickLabel.h"
#include "gui/qt/EditorText.h"
#include "gui/qt/OutputMemo.h"
#include "gui/qt/TF.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QFont FontOf(const TFontLayout& layout) {
    QFont font;
    if (layout.fixedPitch) {
        // The face may be missing here: any monospaced face of the same height stands in.
        font.setFamilies({FromCp1252(layout.face), u"monospace"_s});
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    } else {
        font.setFamily(FromCp1252(layout.face));
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(layout.pixelHeight);
    font.setUnderline(layout.underline);
    return font;
}

QPlainTextEdit* MakeMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    return memo;
}

QPushButton* MakeButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    // Taking the focus on a click makes the editor hand its text to the file first.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QWidget* MakeControl(QWidget* parent, const TControlLayout& layout) {
    switch (layout.kind) {
    case TControlKind::Label:
        return layout.linkLook ? new TClickLabel(parent) : new QLabel(parent);
    case TControlKind::Memo:
        return MakeMemo(parent);
    case TControlKind::OutputMemo:
        return new TOutputMemo(parent);
    case TControlKind::ComboBox: {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // What is typed stays: completing "S-Test-1:50" to a listed "S-Test-1:500" would
        // quietly switch to another section.
        box->setCompleter(nullptr);
        box->setFocusPolicy(Qt::StrongFocus);
        return box;
    }
    case TControlKind::Edit:
        return new QLineEdit(parent);
    case TControlKind::Button:
        return MakeButton(parent);
    }
    return nullptr;
}

// A caption whose access key is shown underlined but leads nowhere, for labels
// without a focus control ("&&" stands for "&").
QString MnemonicShownOnly(const QString& caption) {
    QString html;
    bool underlined = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        if (c == u'&' && i + 1 < caption.size()) {
            c = caption[++i];
            if (c != u'&' && !underlined) {
                html += u"<u>"_s + QString(c).toHtmlEscaped() + u"</u>"_s;
                underlined = true;
                continue;
            }
        }
        html += QString(c).toHtmlEscaped();
    }
    return html;
}

// A label grows to the right from its left edge to fit a longer caption.
void SetLabelCaption(QLabel* label, const QString& caption) {
    if (label->buddy()) {
        label->setText(caption);
    } else {
        label->setTextFormat(Qt::RichText);
        label->setText(MnemonicShownOnly(caption));
    }
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

void SetText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        SetLabelCaption(label, text);
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(text);
    else if (auto* output = qobject_cast<TOutputMemo*>(control))
        output->SetText(std::make_shared<const std::string>(ToCp1252(text)));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* box = qobject_cast<QComboBox*>(control))
        box->setEditText(text);
}

} // namespace

void TF::BuildLayout() {
    const TWindowLayout& window = WindowLayout();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (!window.resizable) flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (window.maximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setFixedSize(window.clientWidth, window.clientHeight);
    move(window.left, window.top);
    setWindowTitle(FromCp1252(window.caption));
    setFont(FontOf(window.font));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    for (const TControlLayout& layout : ControlLayouts()) {
        QWidget* control = MakeControl(this, layout);
        controls_[static_cast<std::size_t>(layout.control)] = control;
        control->setObjectName(FromCp1252(layout.name));
        control->setGeometry(layout.left, layout.top, layout.width, layout.height);
        if (layout.font) control->setFont(FontOf(*layout.font));
        if (layout.showsHint) control->setToolTip(FromCp1252(layout.hint));
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            if (layout.borderless) memo->setFrameShape(QFrame::NoFrame);
            if (layout.buttonFaceBackground) {
                QPalette pal = memo->palette();
                pal.setColor(QPalette::Base, pal.color(QPalette::Button));
                memo->setPalette(pal);
            }
            // Memo texts are file texts: every line ended by CR LF.
            memo->setPlainText(DefinitionBytesToEditorText(InitialText(layout.control)));
        }
        if (layout.linkLook) {
            QPalette pal = control->palette();
            pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
            control->setPalette(pal);
            control->setCursor(Qt::PointingHandCursor);
        }
    }
    Mbild = qobject_cast<QPlainTextEdit*>(Control(TControl::Mbild));
    Mindata = qobject_cast<QPlainTextEdit*>(Control(TControl::Mindata));
    Linput = qobject_cast<QLabel*>(Control(TControl::Linput));
    CBuse = qobject_cast<QComboBox*>(Control(TControl::CBuse));
    Luse = qobject_cast<QLabel*>(Control(TControl::Luse));
    Bblad = qobject_cast<QPushButton*>(Control(TControl::Bblad));
    Mutdata = qobject_cast<TOutputMemo*>(Control(TControl::Mutdata));
    Lhelp = qobject_cast<TClickLabel*>(Control(TControl::Lhelp));
    Bkryss = qobject_cast<QPushButton*>(Control(TControl::Bkryss));
    Bsave = qobject_cast<QPushButton*>(Control(TControl::Bsave));
    Bplot = qobject_cast<QPushButton*>(Control(TControl::Bplot));
    Eroot = qobject_cast<QLineEdit*>(Control(TControl::Eroot));
    Lroot = qobject_cast<QLabel*>(Control(TControl::Lroot));
    Lscript = qobject_cast<QLabel*>(Control(TControl::Lscript));
    Bnrurval = qobject_cast<QPushButton*>(Control(TControl::Bnrurval));

    // Labels take their focus control before their captions, which then carry a working
    // access key; the other texts of the layout follow.
    for (const TControlLayout& layout : ControlLayouts()) {
        if (auto* label = qobject_cast<QLabel*>(Control(layout.control));
            label && layout.focusControl)
            label->setBuddy(Control(*layout.focusControl));
        if (!qobject_cast<QPlainTextEdit*>(Control(layout.control)))
            SetText(Control(layout.control), FromCp1252(InitialText(layout.control)));
    }

    const auto order = TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(Control(order[i - 1]), Control(order[i]));

    Control(window.initialFocus)->setFocus();
}

void TF::SetCaption(TControl control, std::string_view caption, std::string_view hint) {
    SetText(Control(control), FromCp1252(caption));
    Control(control)->setToolTip(FromCp1252(hint));
    // A screen reader names the control after the label's caption.
    if (const auto named = LabelledControl(control))
        Control(*named)->setAccessibleName(FromCp1252(CaptionText(caption)));
}
