// The window's controls: places, sizes, fonts, texts, tab order, the key legend, and
// the bilingual captions set at creation.
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <utility>

#include "app/mainwindow/ClickLabel.h"
#include "app/mainwindow/EditorText.h"
#include "app/mainwindow/TF.h"
#include "definitions/ExampleDefinitions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// What the key legend shows: a sketch of one grid cell, then every definition key.
const QStringList& LegendLines() {
    // Built on the first call and kept, so the returned reference stays valid. The sketch lines
    // are padded with spaces and line up only in a fixed-pitch font, which BuildLayout gives the
    // legend. An empty QString makes a blank line.
    static const QStringList lines = {
        u"              R"_s,
        u"                        "_s,
        u"        |     K     |   "_s,
        u"     ---+-----------+---"_s,
        u"        |H         H|   "_s,
        u"        |     B     |   "_s,
        u"  R    K|     C    K|   "_s,
        u"        |           |   "_s,
        u"        |H    K    H|   "_s,
        u"     ---+-----------+---"_s,
        u"        |           |   "_s,
        u"  XoYo                  "_s,
        QString(),
        u"Xo=[Start rutnät, LowerLeft, x]"_s,
        u"Yo=[Start rutnät, LowerLeft, y]"_s,
        u"Xd=[Avstånd mellan konnektionslinjer, x-led]"_s,
        u"Yd=[Avstånd mellan konnektionslinjer, y-led]"_s,
        u"Xn=[Antal linjer i x-led]"_s,
        u"Yn=[Antal linjer i y-led]"_s,
        u"Xl=[Labels i x-led, default 123..9ABC..]"_s,
        u"Yl=[Labels i y-led, default 123..9ABC..]"_s,
        QString(),
        u"Xs=[Avstånd mellan koordinatkryss]"_s,
        u"Ys=[Avstånd mellan koordinatkryss]"_s,
        QString(),
        u"LayL=[Layer för konnektionslinjer]"_s,
        u"LayS=[Layer för kryss]"_s,
        QString(),
        u"LayC=[Layer rutnätsbeteckningar, centrum]"_s,
        u"TextC=[Texthöjd, centrum, default 2]"_s,
        u"PrefixC=[Prefix rutnät, default sektion]"_s,
        QString(),
        u"LayB=[Layer, centrum storbeteckningar]"_s,
        u"TextB=[Texthöjd, default 0.4*Xd]"_s,
        QString(),
        u"LayK=[Layer för text konnektionslinjer]"_s,
        u"TextK=[Texthöjd, konnektionsbeteckningar]"_s,
        u"PrefixK=[Prefix konnektionslinjer, default KL]"_s,
        u"DecK=[Decimaler, default 0]"_s,
        u"DivK=[Dividera med, default 1]"_s,
        QString(),
        u"LayH=[Layer för hörnbeteckningar]"_s,
        u"TextH=[Texthöjd, hörn, default 1]"_s,
        u"PrefixH=[Prefix hörn, default sektion]"_s,
        QString(),
        u"LayR=[Layer för rubriker]"_s,
        u"TextR=[Texthöjd, rubriker, default 5]"_s,
        QString(),
        u"Lay*: Default 0, ange '-' för att inte rita"_s,
        QString(),
        u"UCS=[Koordinatsystem modelspace, default inget]"_s,
        u"UCS-PS=[Koordinatsystem paperspace, default inget]"_s,
        u"UCS-PS-Skala=[Skala för koordinater i paperspace, default=1]"_s,
        u"BlockKeyplanNr=[Block med markering i keyplan, default S-KEYPLAN-NR]"_s,
        u"BlockStamp=[Block med stämpel(text) 1 attr, default S-STAMP-NR]"_s,
        u"BlockStampX=[Insättningspunkt X, default 413]"_s,
        u"BlockStampY=[Insättningspunkt Y, default 0]"_s,
        u"DwgPrefix=[Filnamnsprefix]"_s,
        u"DwgSuffix=[Filnamnssuffix]"_s,
        u"NrPrefix=[Filnamnsprefix]"_s,
        u"NrSuffix=[Filnamnssuffix]"_s,
        u"NrUrval=[Spara ned endast dessa rutor]"_s,
        QString(),
    };
    return lines;
}

// The folder offered before the user has chosen one. Windows users know "c:\temp\";
// elsewhere that name means nothing, so the system's temporary folder stands in.
QString LayoutOutputFolder() {
#ifdef Q_OS_WIN
    // Ends with the separator, as ErootExit would otherwise add one when the box is left. A stored
    // Root value replaces this folder in LoadSettings.
    return u"c:\\temp\\"_s;
#else
    return QDir::tempPath() + u'/';
#endif
}

// Sizes are in pixels, not points, because the controls have fixed pixel geometry. The style hint
// steers the choice of a substitute where the named family is not installed.
QFont WindowFont(int pixelSize) {
    QFont font(u"MS Sans Serif"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

// The families are tried in order; the hint and the fixed pitch keep a substitute monospaced,
// which the columns of the legend sketch depend on.
QFont ConsoleFont(int pixelSize) {
    QFont font;
    font.setFamilies({u"Lucida Console"_s, u"monospace"_s});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

// Takes a label already created, so that a TClickLabel can be set up the same way as a plain
// QLabel. The parent given here owns it from then on.
QLabel* MakeLabel(QWidget* parent, QLabel* label, int left, int top, int width,
                  const QString& text) {
    label->setParent(parent);
    label->setText(text);
    label->setGeometry(left, top, width, 16);
    return label;
}

// Long lines are neither wrapped nor given a horizontal scroll bar, so they run past the right
// edge. Tab moves to the next control instead of typing a tab, which the tab order in BuildLayout
// relies on.
QPlainTextEdit* MakeMemo(QWidget* parent, int left, int top, int width, int height) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setGeometry(left, top, width, height);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    return memo;
}

QPushButton* MakeButton(QWidget* parent, int left, int top, int width, const QString& text,
                        const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(left, top, width, 31);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setDefault(false);
    // Taking the focus on a click makes the editor hand its text to the file first.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Memo text in which every line, the last one too, is followed by a line break.
QString LinesText(const QStringList& lines) {
    // join only puts breaks between lines, so the last one is added: "a" and "b" give "a\nb\n".
    // The legend's list ends in an empty line and therefore finishes with two breaks.
    return lines.join(u'\n') + u'\n';
}

// A caption whose access key is shown underlined but leads nowhere, for labels
// without a focus control ("&&" stands for "&").
QString MnemonicShownOnly(const QString& caption) {
    // "3. &Make script" keeps its text without the ampersand and has the M underlined. Each
    // character is escaped, since the result is shown as rich text.
    QString html;
    bool underlined = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        // An ampersand at the very end has no character to mark and is kept as text.
        if (c == u'&' && i + 1 < caption.size()) {
            c = caption[++i];
            // Only the first access key is underlined; a later one just loses its ampersand. For
            // "&&" the second ampersand falls through and is added once.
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
void SetCaption(QLabel* label, const QString& caption) {
    // With a buddy, QLabel handles the ampersand itself and the access key moves the focus to the
    // buddy. The buddies must therefore be set before captions are.
    if (label->buddy()) {
        label->setText(caption);
    } else {
        label->setTextFormat(Qt::RichText);
        label->setText(MnemonicShownOnly(caption));
    }
    // Measured after the text is set, since the hint depends on it. Linput, made 37 wide, grows if
    // its caption needs more, but no label ever shrinks.
    const QSize hint = label->sizeHint();
    label->resize(std::max(label->width(), hint.width()), label->height());
}

} // namespace

// Runs first in the constructor: ConnectHandlers needs the controls to exist, and texts set here
// reach no handler because nothing is connected yet.
void TF::BuildLayout() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The controls are placed by hand for exactly this size: the output memo spans all 722 pixels
    // and ends at 527 + 125 = 652.
    setFixedSize(722, 652);
    // A starting place only; LoadSettings moves the window to the stored position when there is
    // one.
    move(586, 141);
    setWindowTitle(u"F"_s);
    // Set on the window so that the controls inherit it; the memos and the help link choose fonts
    // of their own.
    setFont(WindowFont(14));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    Linput = MakeLabel(this, new QLabel, 8, 8, 37, u"&Indata"_s);
    Luse = MakeLabel(this, new QLabel, 8, 376, 95, u"&Använd sektion:"_s);
    // The cast is sound because MakeLabel returns the same pointer it was given, here a
    // TClickLabel.
    Lhelp = static_cast<TClickLabel*>(MakeLabel(this, new TClickLabel, 328, 8, 52, u"Hjälptext"_s));
    QFont linkFont = WindowFont(15);
    linkFont.setUnderline(true);
    Lhelp->setFont(linkFont);
    QPalette linkPalette = Lhelp->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Lhelp->setPalette(linkPalette);
    Lhelp->setCursor(Qt::PointingHandCursor);
    Lroot = MakeLabel(this, new QLabel, 8, 424, 142, u"&Katalog att spara skript i"_s);
    Lscript = MakeLabel(this, new QLabel, 8, 472, 34, u"Script"_s);

    Mbild = MakeMemo(this, 328, 24, 385, 449);
    Mbild->setFrameShape(QFrame::NoFrame);
    Mbild->setFont(ConsoleFont(13));
    // With no frame and the button colour as its background, the legend blends into the window,
    // whose background has that colour too.
    QPalette legendPalette = Mbild->palette();
    legendPalette.setColor(QPalette::Base, legendPalette.color(QPalette::Button));
    Mbild->setPalette(legendPalette);
    Mbild->setPlainText(LinesText(LegendLines()));

    Mindata = MakeMemo(this, 8, 24, 313, 345);
    Mindata->setFont(ConsoleFont(15));
    // The examples stay unless LoadDefinitionFile can read a definition file and replaces them.
    Mindata->setPlainText(DefinitionBytesToEditorText(ExampleDefinitions()));

    CBuse = new QComboBox(this);
    CBuse->setGeometry(8, 392, 305, 24);
    CBuse->setEditable(true);
    // Typed names are not added to the list, which CBuseEnter refills from the sections of the
    // definition file.
    CBuse->setInsertPolicy(QComboBox::NoInsert);
    // Tab and click give the focus but the mouse wheel does not, so scrolling over the box does
    // not count as entering it.
    CBuse->setFocusPolicy(Qt::StrongFocus);

    // The first four buttons start 120 pixels apart, 110 wide with a gap of 10. The row ends at
    // 488 + 31 = 519, just above the output memo at 527.
    Bblad = MakeButton(this, 8, 488, 110, u"BLAD script..."_s,
                       u"Skapa rutnät / blad enligt definition"_s);

    Mutdata = MakeMemo(this, 0, 527, 722, 125);
    Mutdata->setPlainText(u"Utdata - färdigt skript visas här och sparas i katalogen ovan..."_s);

    Bkryss = MakeButton(this, 128, 488, 110, u"KRYSS script..."_s,
                        u"Lägg till koordinatkryss enligt definition"_s);
    Bsave = MakeButton(this, 248, 488, 110, u"SAVE script..."_s,
                       u"Spara ritningar från mall, NrUrval= !!"_s);
    Bplot = MakeButton(this, 368, 488, 149, u"SAVE / PLOT script..."_s,
                       u"Spara ritningar och plotta till din plotterinställning, NrUrval= !!"_s);

    // The text is given before textChanged is connected, so this starting folder is not checked
    // for existence here.
    Eroot = new QLineEdit(LayoutOutputFolder(), this);
    Eroot->setGeometry(8, 440, 305, 24);

    Bnrurval = MakeButton(this, 568, 488, 149, u"NrUrval text"_s,
                          u"Skapa nrurval sträng för alla nummer..."_s);

    // Lhelp and Lscript get no buddy, so SetCaption shows their access keys underlined without any
    // effect.
    Linput->setBuddy(Mindata);
    Luse->setBuddy(CBuse);
    Lroot->setBuddy(Eroot);

    // Each call places the second control right after the first, so the calls must follow the
    // chain from start to end. A control added in between needs both neighbouring calls changed.
    setTabOrder(Mindata, CBuse);
    setTabOrder(CBuse, Eroot);
    setTabOrder(Eroot, Bblad);
    setTabOrder(Bblad, Bkryss);
    setTabOrder(Bkryss, Bsave);
    setTabOrder(Bsave, Bplot);
    setTabOrder(Bplot, Mutdata);
    setTabOrder(Mutdata, Mbild);
    setTabOrder(Mbild, Bnrurval);

    // Each object name equals the member's name, so controls can be found by it with findChild. A
    // new control needs its own entry.
    const std::pair<QWidget*, QString> names[] = {
        {Mbild, u"Mbild"_s},     {Mindata, u"Mindata"_s}, {Linput, u"Linput"_s},
        {CBuse, u"CBuse"_s},     {Luse, u"Luse"_s},       {Bblad, u"Bblad"_s},
        {Mutdata, u"Mutdata"_s}, {Lhelp, u"Lhelp"_s},     {Bkryss, u"Bkryss"_s},
        {Bsave, u"Bsave"_s},     {Bplot, u"Bplot"_s},     {Eroot, u"Eroot"_s},
        {Lroot, u"Lroot"_s},     {Lscript, u"Lscript"_s}, {Bnrurval, u"Bnrurval"_s},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(name);

    // The focus signal is not connected yet, so the focused control is recorded by hand. Without
    // it, OnFocusChanged would not know that Mindata is being left if the first focus it sees is
    // elsewhere, and the text would not be written.
    Mindata->setFocus();
    focusedControl_ = Mindata;
}

// Called from FormCreate once BuildLayout has set the buddies. It replaces the captions and hints
// given there, and the label widths from there serve as minimums.
void TF::ApplyCaptions() {
    SetCaption(Linput, u"1. &Input / indata"_s);
    Linput->setToolTip(u"Use windows-ini-file-format [Section] etc..."_s);
    SetCaption(Lhelp, u"&Help / hjälptext"_s);
    Lhelp->setToolTip(u"Click to link web-help-page"_s);
    SetCaption(Luse, u"2. &Use section / använd indata"_s);
    Luse->setToolTip(u"Use this section of input to generate script"_s);
    SetCaption(Lroot, u"&Script folder / utdata katalog"_s);
    Lroot->setToolTip(u"Save output scripts to this folder"_s);
    SetCaption(Lscript, u"3. &Make script"_s);
    Lscript->setToolTip(u"Click button to make a autocad script in the above folder"_s);
    Bblad->setText(u"RUTNÄT"_s);
    Bblad->setToolTip(u"Make script to produce square"_s);
    Bkryss->setText(u"KRYSS"_s);
    Bkryss->setToolTip(u"Make script to produce coordinate cross"_s);
    Bsave->setText(u"SAVE"_s);
    Bsave->setToolTip(u"Make script to pan and save dwg drawings"_s);
    Bplot->setText(u"SAVE/PLOT"_s);
    Bplot->setToolTip(u"Make script to pan and save + plot dwg drawings"_s);
    // Removes the introductory text BuildLayout put there, so the memo starts empty and is filled
    // by script output or the help message.
    Mutdata->clear();
}
