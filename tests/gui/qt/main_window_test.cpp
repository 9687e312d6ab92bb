// The main window as a user drives it: focus moves and clicks on an offscreen screen,
// with its definition file, settings and output folder inside a temporary folder.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "base/Conversions.h"
#include "base/Cp1252.h"
#include "base/ProgramIdentity.h"
#include "definitions/ExampleDefinitions.h"
#include "gui/qt/ClickLabel.h"
#include "gui/qt/EditorText.h"
#include "gui/qt/MainWindow.h"
#include "gui/qt/OutputMemo.h"
#include "preview/PictureScene.h"
#include "scripts/AreaSelection.h"
#include "scripts/DefinitionCheck.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kApplication = u"morvelin-gui-test"_s;
// The program's facts as the window is given them.
const std::string kProductName = "Morvelin", kProductVersion = "0.14",
                  kFileDescription = "AutoCAD script producer", kFileVersion = "0.14.0.10";

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The lines of a produced file, without their CR LF.
QStringList FileLines(const QByteArray& bytes) {
    QStringList lines = QString::fromStdString(Cp1252ToUtf8(bytes.toStdString())).split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList MemoLines(const TOutputMemo& memo) {
    return memo.PlainText().split(u'\n');
}

// The system's error texts in another language for a while, as a user of that language
// gets them (glibc follows LANGUAGE in any locale but "C").
class TSystemMessagesIn {
public:
    explicit TSystemMessagesIn(const char* language) {
        if (const char* old = std::getenv("LANGUAGE")) oldLanguage_ = old;
        if (const char* old = std::setlocale(LC_MESSAGES, nullptr)) oldLocale_ = old;
        setenv("LANGUAGE", language, 1);
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    ~TSystemMessagesIn() {
        if (oldLanguage_)
            setenv("LANGUAGE", oldLanguage_->c_str(), 1);
        else
            unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, oldLocale_.c_str());
    }
    // How the system words an error now.
    static QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

private:
    std::optional<std::string> oldLanguage_;
    std::string oldLocale_ = "C";
};

// When the tests run as root, file permissions bind only after dropping to an
// ordinary user for a while.
class TAsOrdinaryUser {
public:
    TAsOrdinaryUser() {
        if (geteuid() == 0 && setegid(65534) == 0) dropped_ = seteuid(65534) == 0;
        ok_ = geteuid() != 0;
    }
    ~TAsOrdinaryUser() {
        if (dropped_ && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot return to the original user");
    }
    bool ok() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = false;
};

struct TReport {
    QMessageBox::Icon icon;
    QString text;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<TReport> reports_;
    std::vector<QUrl> openedUrls_;
    bool opens_ = true;                   // whether the system opens what it is asked to
    std::optional<int> chosenItem_;       // what the user picks when asked to choose
    QStringList offeredItems_;            // what the user was offered
    std::function<TAreaRead()> readArea_; // the area every section names; none when empty
    TDateTime now_;

    QString Path(const QString& name) const { return dir_->filePath(name); }
    QString DefinitionPath() const { return Path(u"program/morvelin.ini"_s); }
    QString OutFolder() const { return Path(u"out"_s) + u'/'; }
    QString PreviewPath() const { return Path(u"preview.svg"_s); }

    TWindowConfig Config() {
        TWindowConfig config;
        config.environment.definitionFile = QFile::encodeName(DefinitionPath()).toStdString();
        config.environment.helpPage = "/program/help.html";
        config.environment.productName = kProductName;
        config.environment.productVersion = kProductVersion;
        config.environment.folderSeparator = '/';
        config.environment.requestContext.now = [this] { return now_; };
        config.environment.requestContext.userName = "drafter";
        config.environment.requestContext.fileDescription = kFileDescription;
        config.environment.requestContext.fileVersion = kFileVersion;
        config.settingsOrganization = u"Norvalde"_s;
        config.settingsApplication = kApplication;
        config.report = [this](QMessageBox::Icon icon, const QString& text) {
            reports_.push_back({icon, text});
        };
        config.environment.previewFile = QFile::encodeName(PreviewPath()).toStdString();
        config.environment.readArea = [this](const TSheetDefinition&, const std::string&) {
            return readArea_ ? readArea_() : TAreaRead{};
        };
        config.openUrl = [this](const QUrl& url) {
            openedUrls_.push_back(url);
            return opens_;
        };
        config.chooseItem = [this](const QString&, const QStringList& items) {
            offeredItems_ = items;
            return chosenItem_;
        };
        return config;
    }

    std::unique_ptr<QSettings> Settings() const {
        auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    u"Norvalde"_s, kApplication);
        settings->setFallbacksEnabled(false);
        return settings;
    }

    // A window shown and active, as a user finds it.
    std::unique_ptr<TMainWindow> OpenWindow() {
        auto window = std::make_unique<TMainWindow>(Config());
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        return window;
    }

    static void MoveFocus(QWidget* to) {
        to->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // Types text as keys; "\n" is the Enter key.
    static void Type(QWidget* widget, const QString& text) {
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(widget, Qt::Key_Return);
            QTest::keyClicks(widget, lines[i]);
        }
    }

    static void ReplaceEditorText(TMainWindow& window, const QString& text) {
        MoveFocus(window.Editor);
        window.Editor->selectAll();
        Type(window.Editor, text);
    }

    // What a context menu showed: its items and the one active when it opened.
    struct TMenuSeen {
        bool opened = false;
        QStringList items;
        QString active;
    };
    // Shift+F10 on `widget`, then Return in the menu it opens.
    TMenuSeen ShiftF10ThenReturn(QWidget* widget) {
        TMenuSeen seen;
        ShiftF10ThenReturn(widget, seen);
        return seen;
    }
    void ShiftF10ThenReturn(QWidget* widget, TMenuSeen& seen) {
        // The menu runs its own event loop: the timer fires inside it.
        QTimer::singleShot(0, this, [&seen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            seen.opened = true;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) seen.items << action->text();
            if (menu->activeAction()) seen.active = menu->activeAction()->text();
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
        // A window system activates the window again when the menu has gone (or the window
        // an item opened); the offscreen platform leaves no window active, so the test
        // activates this one when the other is done.
        QApplication::processEvents();
        widget->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(widget->window()));
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    }

    static QColor FolderColour(const TMainWindow& window) {
        return window.FolderBox->palette().color(QPalette::Text);
    }

    QStringList ReportTexts() const {
        QStringList texts;
        for (const TReport& report : reports_)
            texts << report.text;
        return texts;
    }

private slots:
    void initTestCase() { InitProgramIdentity(); }

    void cleanupTestCase() { ClearProgramIdentity(); }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir(dir_->path()).mkpath(u"program"_s));
        QVERIFY(QDir(dir_->path()).mkpath(u"out"_s));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(u"settings"_s));
        reports_.clear();
        openedUrls_.clear();
        opens_ = true;
        now_ = TDateTime{2008, 3, 14, 9, 5, 7};
        chosenItem_.reset();
        offeredItems_.clear();
        readArea_ = nullptr;
    }

    void cleanup() {
        // Let the temporary folder go even after a permission test failed half way.
        for (const QString& sub : {u"program"_s, u"settings/Norvalde"_s, u"settings"_s, u""_s})
            QFile::setPermissions(Path(sub),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir_.reset();
    }

    void editorTextConversions_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("CR LF") << QByteArray("[A]\r\nXn=1\r\n") << u"[A]\nXn=1\n"_s
                               << QByteArray("[A]\r\nXn=1\r\n");
        QTest::newRow("no final break")
            << QByteArray("[A]\r\nXn=1") << u"[A]\nXn=1"_s << QByteArray("[A]\r\nXn=1");
        QTest::newRow("lone LF and CR")
            << QByteArray("a\nb\rc\r\n\n") << u"a\nb\nc\n\n"_s << QByteArray("a\r\nb\r\nc\r\n\r\n");
        QTest::newRow("LF CR is two breaks")
            << QByteArray("a\n\rb") << u"a\n\nb"_s << QByteArray("a\r\n\r\nb");
        QTest::newRow("Windows-1252 letters and no-break space") << QByteArray("V\xe4g\xa0"
                                                                               "2=\x80\r\n")
                                                                 << u"Väg\u00a02=€\n"_s
                                                                 << QByteArray("V\xe4g\xa0"
                                                                               "2=\x80\r\n");
        QTest::newRow("empty") << QByteArray() << QString() << QByteArray();
    }

    // What the file holds comes back byte for byte after a pass through the editor.
    void editorTextConversions() {
        QFETCH(QByteArray, file);
        QFETCH(QString, editor);
        QFETCH(QByteArray, saved);
        QCOMPARE(DefinitionBytesToEditorText(file.toStdString()), editor);
        QPlainTextEdit edit;
        edit.setPlainText(editor);
        QCOMPARE(ExactPlainText(edit), editor);
        QCOMPARE(QByteArray::fromStdString(EditorTextToDefinitionBytes(ExactPlainText(edit))),
                 saved);
        // The window's own way in and out, as the file's bytes.
        QTextDocument document;
        LoadDefinitionBytes(document, saved.toStdString());
        QCOMPARE(QByteArray::fromStdString(DocumentDefinitionBytes(document)), saved);
        QVERIFY(!document.isUndoAvailable());
    }

    // A text of many pieces goes in whole, each line a block, and a line break typed
    // within a line (Shift+Enter) comes out as a line break of the file.
    void largeEditorText() {
        std::string file;
        for (int i = 0; file.size() < 600 * 1024; ++i)
            file += "Key" + std::to_string(i) + "=V\xe4rde\r\n";
        file += "last";
        QPlainTextEdit edit;
        LoadDefinitionBytes(*edit.document(), file);
        QCOMPARE(edit.document()->blockCount(),
                 static_cast<int>(std::count(file.begin(), file.end(), '\n')) + 1);
        QCOMPARE(DocumentDefinitionBytes(*edit.document()), file);
        QTextCursor cursor(edit.document()->lastBlock());
        cursor.insertText(u"a\u2028b\U0001F600"_s);
        QCOMPARE(DocumentDefinitionBytes(*edit.document()),
                 file.substr(0, file.size() - 4) + "a\r\nb?last");
        edit.undo();
        QCOMPARE(DocumentDefinitionBytes(*edit.document()), file);
    }

    void layout() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        QCOMPARE(w.size(), QSize(722, 652));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);

        // Each control where the layout table puts it; labels grow with their captions.
        for (const TControlLayout& c : ControlLayouts()) {
            const QWidget* control = w.Control(c.control);
            if (c.kind == TControlKind::Label) {
                QCOMPARE(control->pos(), QPoint(c.left, c.top));
                QVERIFY(control->width() >= c.width);
            } else {
                QCOMPARE(control->geometry(), QRect(c.left, c.top, c.width, c.height));
            }
        }
        const struct {
            QLabel* label;
            QWidget* buddy;
        } labels[] = {
            {w.EditorLabel, w.Editor},    {w.SectionLabel, w.SectionBox}, {w.HelpLabel, nullptr},
            {w.FolderLabel, w.FolderBox}, {w.ScriptLabel, nullptr},
        };
        for (const auto& label : labels)
            QCOMPARE(label.label->buddy(), label.buddy);

        // Tab order, starting in the editor, where the focus starts.
        QCOMPARE(QApplication::focusWidget(), w.Editor);
        const QWidget* order[] = {w.Editor,      w.SectionBox,   w.FolderBox,  w.GridButton,
                                  w.CrossButton, w.SaveButton,   w.PlotButton, w.OutputMemo,
                                  w.Legend,      w.NrUrvalButton};
        for (std::size_t i = 1; i < std::size(order); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        for (QPushButton* button :
             {w.GridButton, w.CrossButton, w.SaveButton, w.PlotButton, w.NrUrvalButton}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        QVERIFY(w.SectionBox->isEditable());
        QCOMPARE(w.SectionBox->insertPolicy(), QComboBox::NoInsert);
        for (QPlainTextEdit* memo : {w.Legend, w.Editor}) {
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
            QVERIFY(!memo->isReadOnly());
        }

        QCOMPARE(w.HelpLabel->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(w.HelpLabel->font().underline());
        QCOMPARE(w.HelpLabel->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.Editor->font().pixelSize(), 15);
        QCOMPARE(w.Legend->font().pixelSize(), 13);
        QVERIFY(QFontInfo(w.Editor->font()).fixedPitch());

        const QStringList legend = ExactPlainText(*w.Legend).split(u'\n');
        QCOMPARE(legend.size(), 64); // 63 lines, each ended by a line break
        QCOMPARE(legend[0], u"              R"_s);
        QCOMPARE(legend[11], u"  XoYo                  "_s);
        QCOMPARE(legend[29], u"TextC=[Texthöjd, centrum, default 2]"_s);
        QCOMPARE(legend[54], u"BlockStamp=[Block med stämpel(text) 1 attr, default S-STAMP-NR]"_s);
        QCOMPARE(legend[61], u"NrUrval=[Spara ned endast dessa rutor]"_s);
        QCOMPARE(legend[62], QString());
    }

    // The text boxes are painted over the whole height the layout gives them: the rows
    // of the grabbed control that are not plain window background.
    void textBoxesArePaintedAtTheLayoutsHeight() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        for (QWidget* box :
             {static_cast<QWidget*>(w.SectionBox), static_cast<QWidget*>(w.FolderBox)}) {
            const QImage image = box->grab().toImage();
            const QRgb background = w.palette().color(QPalette::Window).rgb();
            int first = -1, last = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != background) {
                        if (first < 0) first = y;
                        last = y;
                        break;
                    }
            QCOMPARE(image.height(), 24);
            QCOMPARE(first, 0);
            QCOMPARE(last, 23);
        }
    }

    // Screen readers name each box after its label's caption; buttons by their own.
    void accessibleNames() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        const struct {
            QWidget* control;
            QString name;
        } names[] = {
            {w.Editor, u"1. Input / indata"_s},
            {w.Legend, u"Help / hjälptext"_s},
            {w.SectionBox, u"2. Use section / använd indata"_s},
            {w.FolderBox, u"Script folder / utdata katalog"_s},
            {w.OutputMemo, u"3. Make script"_s},
        };
        for (const auto& n : names)
            QCOMPARE(n.control->accessibleName(), n.name);
    }

    // The bilingual captions replace the layout's before the window is first shown.
    void captions() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        const struct {
            QWidget* control;
            QString shown;
            QString hint;
        } cases[] = {
            {w.EditorLabel, u"1. &Input / indata"_s,
             u"Use windows-ini-file-format [Section] etc..."_s},
            {w.HelpLabel, u"<u>H</u>elp / hjälptext"_s, u"Click to link web-help-page"_s},
            {w.SectionLabel, u"2. &Use section / använd indata"_s,
             u"Use this section of input to generate script"_s},
            {w.FolderLabel, u"&Script folder / utdata katalog"_s,
             u"Save output scripts to this folder"_s},
            {w.ScriptLabel, u"3. <u>M</u>ake script"_s,
             u"Click button to make a autocad script in the above folder"_s},
            {w.GridButton, u"RUTNÄT"_s, u"Make script to produce square"_s},
            {w.CrossButton, u"KRYSS"_s, u"Make script to produce coordinate cross"_s},
            {w.SaveButton, u"SAVE"_s, u"Make script to pan and save dwg drawings"_s},
            {w.PlotButton, u"SAVE/PLOT"_s, u"Make script to pan and save + plot dwg drawings"_s},
            {w.NrUrvalButton, u"NrUrval text"_s, u"Skapa nrurval sträng för alla nummer..."_s},
        };
        for (const auto& c : cases) {
            if (auto* label = qobject_cast<QLabel*>(c.control))
                QCOMPARE(label->text(), c.shown);
            else
                QCOMPARE(qobject_cast<QPushButton*>(c.control)->text(), c.shown);
            QCOMPARE(c.control->toolTip(), c.hint);
        }
        QCOMPARE(w.windowTitle(),
                 QString::fromStdString(Cp1252ToUtf8(kProductName + " v" + kProductVersion)));
        QCOMPARE(w.windowTitle(), u"Morvelin v0.14"_s);

        // The access keys of the labels with a focus control lead to it.
        QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.SectionBox);
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.FolderBox);
        QTest::keyClick(&w, Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.Editor);
    }

    // Alt with a letter that is no working access key types nothing into any text box;
    // the working ones still move the focus.
    void altLettersTypeNothing() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        const QString editor = ExactPlainText(*w.Editor);
        const QString folder = w.FolderBox->text();
        for (QWidget* box : std::initializer_list<QWidget*>{w.Editor, w.FolderBox, w.OutputMemo}) {
            MoveFocus(box);
            for (Qt::Key key : {Qt::Key_H, Qt::Key_M, Qt::Key_Q, Qt::Key_K})
                QTest::keyClick(box, key, Qt::AltModifier);
        }
        MoveFocus(w.SectionBox);
        QTest::keyClick(w.SectionBox->lineEdit(), Qt::Key_H, Qt::AltModifier);
        QCOMPARE(ExactPlainText(*w.Editor), editor);
        QCOMPARE(w.FolderBox->text(), folder);
        QCOMPARE(w.OutputMemo->PlainText(), QString());
        QCOMPARE(w.SectionBox->currentText(), QString());
        QTest::keyClick(w.SectionBox->lineEdit(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.Editor);
        QTest::keyClicks(w.Editor, u"h"_s);
        QCOMPARE(ExactPlainText(*w.Editor).size(), editor.size() + 1);
    }

    // Closing keeps the edits made since the editor was last left; when they cannot be
    // written the window stays open, and closing once more closes it.
    void closingSavesTheEditor() {
        WriteBytes(DefinitionPath(), "[Old]\r\n");
        {
            auto window = OpenWindow();
            window->close();
            QVERIFY(!window->isVisible());
            QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[Old]\r\n"));
        }
        auto window = OpenWindow();
        window->Editor->moveCursor(QTextCursor::End);
        Type(window->Editor, u"Xn=2\n"_s);
        QVERIFY(window->close());
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[Old]\r\nXn=2\r\n"));
        QVERIFY(reports_.empty());

        window = OpenWindow();
        window->Editor->moveCursor(QTextCursor::End);
        Type(window->Editor, u"Yn=3\n"_s);
        QVERIFY(QFile::setPermissions(Path(u"program"_s), QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeOther));
        TAsOrdinaryUser user;
        if (!user.ok()) QSKIP("cannot drop to an ordinary user");
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(reports_.size(), std::size_t(1));
        QVERIFY2(reports_[0].text.startsWith(u"Cannot create file \""_s + DefinitionPath()),
                 qPrintable(reports_[0].text));
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[Old]\r\nXn=2\r\n"));
        QVERIFY(window->close());
        QCOMPARE(reports_.size(), std::size_t(1));
    }

    // The session ends (the session manager's commit request) or the program is made to
    // quit while the user is still typing in the editor: the typed text is in the
    // definition file and the settings are stored.
    void sessionEndKeepsTheTypedText() {
        WriteBytes(DefinitionPath(), "[Old]\r\n");
        auto window = OpenWindow();
        window->SectionBox->setEditText(u"Old"_s);
        MoveFocus(window->Editor);
        window->Editor->moveCursor(QTextCursor::End);
        Type(window->Editor, u"Xn=2\n"_s);
        auto* manager = qApp->findChild<QSessionManager*>();
        QVERIFY2(manager != nullptr, "the application has no session manager");
        emit qApp->commitDataRequest(*manager);
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[Old]\r\nXn=2\r\n"));
        QCOMPARE(Settings()->value(u"Use"_s).toString(), u"Old"_s);
        QVERIFY(window->isVisible());

        Type(window->Editor, u"Yn=3\n"_s);
        window->SectionBox->setEditText(u"New"_s);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[Old]\r\nXn=2\r\nYn=3\r\n"));
        QCOMPARE(Settings()->value(u"Use"_s).toString(), u"New"_s);
        QVERIFY(reports_.empty());
    }

    void firstRun() {
        const QString settingsFile = Settings()->fileName();
        QVERIFY(!QFile::exists(settingsFile));
        auto window = OpenWindow();
        TMainWindow& w = *window;
        QCOMPARE(w.pos(), QPoint(586, 141));
        QCOMPARE(w.SectionBox->currentText(), QString());
        QCOMPARE(w.SectionBox->count(), 0);
        QCOMPARE(w.FolderBox->text(), QDir::tempPath() + u'/');
        QCOMPARE(FolderColour(w), QApplication::palette(w.FolderBox).color(QPalette::Text));
        QCOMPARE(w.OutputMemo->PlainText(), QString());
        // The 67 example lines and the empty line after them, where the caret can stand.
        QCOMPARE(w.Editor->blockCount(), 68);
        QCOMPARE(w.Editor->document()->findBlockByNumber(0).text(), u"[R-Test-1:200]"_s);
        QCOMPARE(w.Editor->document()->findBlockByNumber(39).text(), u"[S-Test-1:500]"_s);
        // The store exists, empty.
        QVERIFY(QFile::exists(settingsFile));
        QVERIFY(Settings()->allKeys().isEmpty());
        QVERIFY(!QFile::exists(DefinitionPath()));

        MoveFocus(w.FolderBox);
        const QByteArray written = ReadBytes(DefinitionPath());
        QCOMPARE(written, QByteArray::fromStdString(ExampleDefinitions()));
        QCOMPARE(written.count("\r\n"), 67);
        QVERIFY(reports_.empty());
        // Nothing but the definition file is left in its folder.
        QCOMPARE(QDir(Path(u"program"_s)).entryList(QDir::Files), QStringList{u"morvelin.ini"_s});
    }

    // The window losing and regaining the focus leaves no control; a click into a control
    // of the inactive window leaves the one that had the focus last.
    void focusAcrossWindowActivation() {
        auto window = OpenWindow();
        QWidget other;
        other.setGeometry(0, 0, 100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), window->Editor);
        QVERIFY(!QFile::exists(DefinitionPath()));

        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->SectionBox->setFocus(Qt::MouseFocusReason); // the press of a click, window inactive
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), window->SectionBox);
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray::fromStdString(ExampleDefinitions()));
        QCOMPARE(window->SectionBox->count(), 2);
    }

    void definitionFileIsLoaded() {
        WriteBytes(DefinitionPath(), "[Q]\r\nXn=2\nYn=1\rPrefixC=\xc5\r\n");
        auto window = OpenWindow();
        QCOMPARE(ExactPlainText(*window->Editor), u"[Q]\nXn=2\nYn=1\nPrefixC=Å\n"_s);
        MoveFocus(window->SectionBox);
        QCOMPARE(ReadBytes(DefinitionPath()),
                 QByteArray("[Q]\r\nXn=2\r\nYn=1\r\nPrefixC=\xc5\r\n"));
    }

    void buttonsWriteTheirFiles_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("headerLines");
        QTest::newRow("grid") << u"GridButton"_s << u"R-Test-1200_Blad_080314090507.scr"_s << 4;
        QTest::newRow("cross") << u"CrossButton"_s << u"R-Test-1200_Kryss_080314090507.scr"_s << 3;
        QTest::newRow("save") << u"SaveButton"_s << u"R-Test-1200_Save_080314090507.scr"_s << 4;
        QTest::newRow("plot") << u"PlotButton"_s << u"R-Test-1200_Save_080314090507.scr"_s << 4;
        QTest::newRow("cell list")
            << u"NrUrvalButton"_s << u"R-Test-1200_NrUrval_080314090507.txt"_s << 4;
    }

    // A click leaves the editor first, so the generator reads what was just typed, and
    // the memo then shows exactly the lines of the new file.
    void buttonsWriteTheirFiles() {
        QFETCH(QString, button);
        QFETCH(QString, fileName);
        QFETCH(int, headerLines);
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"R-Test-1:200"_s);
        w.FolderBox->setText(OutFolder());
        MoveFocus(w.Editor);
        w.Editor->moveCursor(QTextCursor::End);
        Type(w.Editor, u"[Extra]\nXn=1\n"_s);
        QCOMPARE(QApplication::focusWidget(), w.Editor);

        auto* pushButton = w.findChild<QPushButton*>(button);
        QVERIFY(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);

        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
        QVERIFY(ReadBytes(DefinitionPath()).endsWith("[Extra]\r\nXn=1\r\n"));
        QCOMPARE(QDir(OutFolder()).entryList(QDir::Files), QStringList{fileName});
        const QStringList lines = FileLines(ReadBytes(OutFolder() + fileName));
        QVERIFY(lines.size() > headerLines);
        QCOMPARE(lines[0], QString::fromStdString("; " + kFileDescription + " v" + kFileVersion));
        QCOMPARE(MemoLines(*w.OutputMemo), lines);
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int keypad = Qt::KeypadModifier;
        for (const QString& button : {u"GridButton"_s, u"CrossButton"_s, u"SaveButton"_s,
                                      u"PlotButton"_s, u"NrUrvalButton"_s}) {
            QTest::addRow("%s Return", qPrintable(button)) << button << int(Qt::Key_Return) << 0;
            QTest::addRow("%s keypad Enter", qPrintable(button))
                << button << int(Qt::Key_Enter) << keypad;
        }
    }

    // Enter works the focused button from the keyboard; in the editor it stays a new line.
    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"R-Test-1:200"_s);
        w.FolderBox->setText(OutFolder());
        const QString before = ExactPlainText(*w.Editor);
        QTest::keyClick(w.Editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ExactPlainText(*w.Editor).size(), before.size() + 1);
        QVERIFY(QDir(OutFolder()).entryList(QDir::Files).isEmpty());

        auto* pushButton = w.findChild<QPushButton*>(button);
        QVERIFY(pushButton);
        MoveFocus(pushButton);
        QTest::keyClick(pushButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
        QCOMPARE(QDir(OutFolder()).entryList(QDir::Files).size(), 1);
        QVERIFY(!MemoLines(*w.OutputMemo).isEmpty());
    }

    // The cell list of a section typed just now: the edit has reached the file.
    void editReachesTheGenerator() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        ReplaceEditorText(w, u"[Q]\nXn=2\nYn=1\n"_s);
        w.SectionBox->setEditText(u"Q"_s);
        w.FolderBox->setText(OutFolder());
        QTest::mouseClick(w.NrUrvalButton, Qt::LeftButton);
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
        const QStringList lines = MemoLines(*w.OutputMemo);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2], u"; NrUrval from [Q]"_s);
        QCOMPARE(lines[3], u"; Textfile saved: "_s + OutFolder() + u"Q_NrUrval_080314090507.txt"_s);
        QCOMPARE(lines[4], u"Q11,Q21,"_s);
    }

    void crossGuardIsSilent() {
        WriteBytes(DefinitionPath(), "[Q]\r\nXn=1\r\nYn=1\r\nXs=0\r\n");
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"Q"_s);
        w.FolderBox->setText(OutFolder());
        w.OutputMemo->SetText(std::make_shared<const std::string>("before"));
        QTest::mouseClick(w.CrossButton, Qt::LeftButton);
        QVERIFY(reports_.empty());
        QCOMPARE(w.OutputMemo->PlainText(), u"before"_s);
        QVERIFY(QDir(OutFolder()).isEmpty());
    }

    // A missing output folder: the memo shows the script, the error names the path.
    void outputFileCannotBeCreated() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"R-Test-1:200"_s);
        const QString folder = Path(u"missing"_s) + u'/';
        w.FolderBox->setText(folder);
        QTest::mouseClick(w.NrUrvalButton, Qt::LeftButton);
        QCOMPARE(reports_.size(), std::size_t(1));
        QCOMPARE(reports_[0].icon, QMessageBox::Critical);
        const QString path = folder + u"R-Test-1200_NrUrval_080314090507.txt"_s;
        QVERIFY2(reports_[0].text.startsWith(u"Cannot create file \""_s + path + u"\". "_s),
                 qPrintable(reports_[0].text));
        QVERIFY(reports_[0].text.endsWith(u'.'));
        // The memo behind the box says first, on one line, that nothing was saved and why.
        QCOMPARE(MemoLines(*w.OutputMemo).value(0),
                 u"error: nothing was saved: "_s + reports_[0].text);
        QCOMPARE(MemoLines(*w.OutputMemo).value(4), u"; Textfile saved: "_s + path);
        QVERIFY(!QFileInfo::exists(Path(u"missing"_s)));
    }

    // Entering the section box lists the sections as last typed, keeping its text.
    void sectionListAfterEdit() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.Editor->moveCursor(QTextCursor::End);
        Type(w.Editor, u"[Ny sektion]\nXn=1\n[R-Test-1:200]\n"_s);
        w.SectionBox->setEditText(u"typed"_s);
        MoveFocus(w.SectionBox);
        QStringList items;
        for (int i = 0; i < w.SectionBox->count(); ++i)
            items << w.SectionBox->itemText(i);
        // Every section line is listed, the repeated one too.
        QCOMPARE(items, (QStringList{u"R-Test-1:200"_s, u"S-Test-1:500"_s, u"Ny sektion"_s,
                                     u"R-Test-1:200"_s}));
        QCOMPARE(w.SectionBox->currentText(), u"typed"_s);

        // A refill replaces the earlier items; a file without sections gives none.
        ReplaceEditorText(w, u"no sections\n"_s);
        MoveFocus(w.SectionBox);
        QCOMPARE(w.SectionBox->count(), 0);
        QCOMPARE(w.SectionBox->currentText(), u"typed"_s);
    }

    void sectionBoxKeepsWhatIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("first letter of a section") << u"R"_s;
        QTest::newRow("start of a longer section") << u"S-Test-1:50"_s;
    }

    // Nothing completes the typed text into a listed section on the way out of the box.
    void sectionBoxKeepsWhatIsTyped() {
        QFETCH(QString, typed);
        auto window = OpenWindow();
        TMainWindow& w = *window;
        MoveFocus(w.SectionBox); // entering the box lists the sections
        QVERIFY(w.SectionBox->count() > 0);
        w.SectionBox->lineEdit()->clear();
        QTest::keyClicks(w.SectionBox->lineEdit(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.FolderBox);
        QCOMPARE(w.SectionBox->currentText(), typed);
    }

    // The section box turns red, with the reason as its hint, while its section is not in
    // the definition file; the editor underlines a line with a finding and tells it.
    void sectionBoxAndEditorMarks() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        const QColor normal = QApplication::palette(w.SectionBox).color(QPalette::Text);
        MoveFocus(w.SectionBox);
        QTest::keyClicks(w.SectionBox->lineEdit(), u"R-Tset-1:200"_s);
        QCOMPARE(w.SectionBox->palette().color(QPalette::Text), QColor(255, 0, 0));
        // The reason whole, in lines no wider than the layout's hint width, broken only
        // at spaces.
        const QString reason = QString::fromStdString(Cp1252ToUtf8(
            *MissingSectionFinding(ReadBytes(DefinitionPath()).toStdString(), "R-Tset-1:200")));
        QVERIFY2(reason.contains(u"did you mean [R-Test-1:200]?"_s), qPrintable(reason));
        QTextDocument tip;
        tip.setHtml(w.SectionBox->toolTip());
        const QStringList lines = tip.toPlainText().split(u'\n');
        QVERIFY2(lines.size() > 1, qPrintable(w.SectionBox->toolTip()));
        QCOMPARE(lines.join(u' '), reason);
        const QFontMetrics metrics(QToolTip::font());
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= WindowLayout().hintWidth ||
                         !line.contains(u' '),
                     qPrintable(line));
        // Leaving the box tells the reason in the memo, for the keyboard and screen readers.
        QTest::keyClick(w.SectionBox->lineEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.FolderBox);
        QCOMPARE(w.OutputMemo->PlainText(), reason);
        MoveFocus(w.SectionBox);
        w.SectionBox->lineEdit()->selectAll();
        QTest::keyClicks(w.SectionBox->lineEdit(), u"S-Test-1:500"_s);
        QCOMPARE(w.SectionBox->palette().color(QPalette::Text), normal);
        QCOMPARE(w.SectionBox->toolTip(), QString());

        QVERIFY(w.Editor->extraSelections().isEmpty());
        w.Editor->moveCursor(QTextCursor::Start);
        MoveFocus(w.Editor);
        Type(w.Editor, u"Xnn=3\n"_s);
        MoveFocus(w.SectionBox);
        const auto marks = w.Editor->extraSelections();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks[0].cursor.block().text(), u"Xnn=3"_s);
        QCOMPARE(marks[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);
        QVERIFY(reports_.empty());
    }

    // The marks follow typing after the picture's pause, before the editor is left; F8
    // and Shift+F8 go to the marked lines from any control, and the memo tells why.
    void editorMarksFollowTypingAndTheMarkKeys() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        QVERIFY(w.Editor->extraSelections().isEmpty());
        MoveFocus(w.Editor);
        w.Editor->moveCursor(QTextCursor::Start);
        Type(w.Editor, u"Xnn=3\n"_s);
        QVERIFY2(w.Editor->extraSelections().isEmpty(), "marked at the keystroke");
        QTRY_COMPARE(w.Editor->extraSelections().size(), 1);
        QCOMPARE(w.Editor->extraSelections()[0].cursor.block().text(), u"Xnn=3"_s);
        QCOMPARE(QApplication::focusWidget(), w.Editor);

        const QString told =
            FromCp1252("line 1 (marked line 1 of 1): " + w.Model().EditorMarks().TextOn(1));
        for (const auto& [control, key] :
             {std::pair<QWidget*, Qt::KeyboardModifiers>{w.Editor, Qt::NoModifier},
              {w.FolderBox, Qt::ShiftModifier}}) {
            w.Editor->moveCursor(QTextCursor::End);
            MoveFocus(control);
            w.OutputMemo->SetText(std::make_shared<const std::string>());
            QTest::keyClick(control, Qt::Key_F8, key);
            QCOMPARE(QApplication::focusWidget(), w.Editor);
            QCOMPARE(w.Editor->textCursor().blockNumber(), 0);
            QCOMPARE(w.OutputMemo->PlainText(), told);
        }

        // Corrected: the mark goes once typing pauses.
        w.Editor->moveCursor(QTextCursor::Start);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(w.Editor, Qt::Key_Delete);
        QTRY_VERIFY(w.Editor->extraSelections().isEmpty());
        QVERIFY(reports_.empty());
    }

    void folderColour_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("red");
        QTest::newRow("existing folder") << u"out/"_s << false;
        QTest::newRow("without separator") << u"out"_s << false;
        QTest::newRow("missing folder") << u"missing/"_s << true;
        QTest::newRow("a file") << u"file.txt"_s << true;
        QTest::newRow("empty") << u""_s << true;
    }

    void folderColour() {
        QFETCH(QString, folder);
        QFETCH(bool, red);
        WriteBytes(Path(u"file.txt"_s), "x");
        auto window = OpenWindow();
        window->FolderBox->setText(folder.isEmpty() ? folder : Path(folder));
        const QColor normal = QApplication::palette(window->FolderBox).color(QPalette::Text);
        QCOMPARE(FolderColour(*window), red ? QColor(255, 0, 0) : normal);
    }

    void folderSeparator_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("empty") << u""_s << u"/"_s;
        QTest::newRow("no separator") << u"/tmp/out"_s << u"/tmp/out/"_s;
        QTest::newRow("separator") << u"/tmp/out/"_s << u"/tmp/out/"_s;
        QTest::newRow("blank at the end") << u"/tmp/out "_s << u"/tmp/out /"_s;
    }

    void folderSeparator() {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        auto window = OpenWindow();
        MoveFocus(window->FolderBox);
        window->FolderBox->setText(typed);
        MoveFocus(window->GridButton);
        QCOMPARE(window->FolderBox->text(), left);
        QVERIFY(reports_.empty());
    }

    // Position, section and folder come back after a restart; the stored folder is
    // restored as stored and coloured.
    void settingsRoundTrip() {
        {
            auto window = OpenWindow();
            window->move(100, 120);
            window->SectionBox->setEditText(u"S-Test-1:500"_s);
            window->FolderBox->setText(Path(u"missing"_s));
        }
        auto settings = Settings();
        QCOMPARE(settings->allKeys(),
                 (QStringList{u"PictureHeight"_s, u"PictureLeft"_s, u"PictureTop"_s,
                              u"PictureWidth"_s, u"Root"_s, u"Use"_s, u"WinLeft"_s, u"WinTop"_s}));
        QCOMPARE(settings->value(u"WinTop"_s).toInt(), 120);
        QCOMPARE(settings->value(u"Use"_s).toString(), u"S-Test-1:500"_s);

        auto window = OpenWindow();
        QCOMPARE(window->pos(), QPoint(100, 120));
        QCOMPARE(window->SectionBox->currentText(), u"S-Test-1:500"_s);
        QCOMPARE(window->FolderBox->text(), Path(u"missing"_s));
        QCOMPARE(FolderColour(*window), QColor(255, 0, 0));
        window.reset();

        // Empty texts are stored too.
        {
            auto emptied = OpenWindow();
            emptied->SectionBox->setEditText(QString());
            emptied->FolderBox->setText(QString());
        }
        QCOMPARE(Settings()->value(u"Use"_s).toString(), QString());
        QCOMPARE(Settings()->value(u"Root"_s).toString(), QString());
        QVERIFY(reports_.empty());
    }

    // A value of another type counts as absent, and creation goes on.
    void settingsOfAnotherType() {
        {
            auto settings = Settings();
            settings->setValue(u"WinTop"_s, u"abc"_s);
            settings->setValue(u"WinLeft"_s, 40);
            settings->setValue(u"Use"_s, QStringList{u"a"_s, u"b"_s});
            settings->setValue(u"Root"_s, Path(u"out/"_s));
        }
        WriteBytes(DefinitionPath(), "[Q]\r\n");
        auto window = OpenWindow();
        QCOMPARE(window->pos(), QPoint(40, 141));
        QCOMPARE(window->SectionBox->currentText(), QString());
        QCOMPARE(window->FolderBox->text(), Path(u"out/"_s));
        QCOMPARE(ExactPlainText(*window->Editor), u"[Q]\n"_s);
        QVERIFY(reports_.empty());
    }

    void settingsCannotBeWritten() {
        auto window = OpenWindow();
        const QString settingsFile = Settings()->fileName();
        QVERIFY(QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(Path(u"settings/Norvalde"_s),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther));
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(Path(u"settings"_s),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ExeOther));
        {
            TAsOrdinaryUser user;
            if (!user.ok()) QSKIP("cannot drop to an ordinary user");
            window.reset();
        }
        QCOMPARE(ReportTexts(), QStringList{u"Failed to set data for 'WinTop'"_s});
        QCOMPARE(reports_[0].icon, QMessageBox::Critical);
        QVERIFY(Settings()->allKeys().isEmpty());
    }

    void definitionFileCannotBeWritten_data() {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<QByteArray>("language");
        QTest::newRow("folder write-protected") << false << QByteArray("en");
        QTest::newRow("file write-protected") << true << QByteArray("en");
        // Swedish: "Åtkomst nekas", a reason with a letter beyond ASCII.
        QTest::newRow("reason in Swedish") << false << QByteArray("sv");
    }

    // The definition file cannot be replaced: the error names it and the system's reason,
    // the file keeps its content, and the editor keeps what was typed.
    void definitionFileCannotBeWritten() {
        QFETCH(bool, folderWritable);
        QFETCH(QByteArray, language);
        WriteBytes(DefinitionPath(), "[Old]\r\nXn=1\r\n");
        auto window = OpenWindow();
        window->Editor->moveCursor(QTextCursor::End);
        Type(window->Editor, u"Yn=2\n"_s);
        const QFileDevice::Permissions readable =
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        const QFileDevice::Permissions writable = readable | QFile::WriteOwner | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(Path(u"program"_s), folderWritable ? writable : readable));
        if (folderWritable)
            QVERIFY(QFile::setPermissions(DefinitionPath(), QFile::ReadOwner | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeOther));
        QString reason;
        {
            TSystemMessagesIn messages(language.constData());
            reason = TSystemMessagesIn::Reason(EACCES);
            TAsOrdinaryUser user;
            if (!user.ok()) QSKIP("cannot drop to an ordinary user");
            MoveFocus(window->SectionBox);
        }
        QCOMPARE(reports_.size(), std::size_t(1));
        QCOMPARE(reports_[0].icon, QMessageBox::Critical);
        QCOMPARE(reports_[0].text,
                 u"Cannot create file \"%1\". %2."_s.arg(DefinitionPath(), reason));
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[Old]\r\nXn=1\r\n"));
        QCOMPARE(QDir(Path(u"program"_s)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"morvelin.ini"_s});
        QCOMPARE(ExactPlainText(*window->Editor), u"[Old]\nXn=1\nYn=2\n"_s);
    }

    // An unreadable definition file is reported, and moved aside (not overwritten) when
    // the editor is first left; from then on the editor's text is saved as usual.
    void unreadableDefinitionFileIsMovedAside() {
        WriteBytes(DefinitionPath(), "[Kept]\r\nXn=5\r\n");
        QVERIFY(QFile::setPermissions(DefinitionPath(), QFileDevice::Permissions()));
        QVERIFY(QFile::setPermissions(Path(u"program"_s), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::ReadOther |
                                                              QFile::WriteOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeOther));
        std::unique_ptr<TMainWindow> window;
        QString reason;
        {
            TSystemMessagesIn messages("sv");
            reason = TSystemMessagesIn::Reason(EACCES);
            TAsOrdinaryUser user;
            if (!user.ok()) QSKIP("cannot drop to an ordinary user");
            window = OpenWindow();
        }
        QCOMPARE(reports_.size(), std::size_t(1));
        QCOMPARE(reports_[0].icon, QMessageBox::Critical);
        QCOMPARE(reports_[0].text, u"Cannot open file \"%1\". %2."_s.arg(DefinitionPath(), reason));
        QVERIFY(window->Model().DefinitionFileUnreadable());
        QCOMPARE(window->EditorDefinitionBytes(), ExampleDefinitions());
        reports_.clear();

        now_ = TDateTime{2009, 12, 31, 23, 58, 1};
        MoveFocus(window->FolderBox);
        const QString aside = DefinitionPath() + u".unreadable-091231235801"_s;
        QVERIFY(QFile::setPermissions(aside, QFile::ReadOwner));
        QCOMPARE(ReadBytes(aside), QByteArray("[Kept]\r\nXn=5\r\n"));
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray::fromStdString(ExampleDefinitions()));
        QCOMPARE(reports_.size(), std::size_t(1));
        QCOMPARE(reports_[0].icon, QMessageBox::Information);
        QVERIFY2(reports_[0].text.contains(aside), qPrintable(reports_[0].text));
        QVERIFY(!window->Model().DefinitionFileUnreadable());

        // Later exits write as usual and move nothing more.
        reports_.clear();
        ReplaceEditorText(*window, u"[New]\n"_s);
        MoveFocus(window->FolderBox);
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[New]\r\n"));
        QCOMPARE(QDir(Path(u"program"_s)).entryList(QDir::Files).size(), 2);
        QVERIFY(reports_.empty());
    }

    // When the unreadable file cannot be moved aside, nothing is written over it.
    void unreadableDefinitionFileThatCannotBeMoved() {
        WriteBytes(DefinitionPath(), "[Kept]\r\n");
        QVERIFY(QFile::setPermissions(DefinitionPath(), QFileDevice::Permissions()));
        QVERIFY(QFile::setPermissions(Path(u"program"_s), QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeOther));
        std::unique_ptr<TMainWindow> window;
        {
            TAsOrdinaryUser user;
            if (!user.ok()) QSKIP("cannot drop to an ordinary user");
            window = OpenWindow();
            reports_.clear();
            MoveFocus(window->FolderBox);
        }
        QCOMPARE(reports_.size(), std::size_t(1));
        QCOMPARE(reports_[0].icon, QMessageBox::Critical);
        QVERIFY2(reports_[0].text.startsWith(u"Cannot move the unreadable file \""_s +
                                             DefinitionPath() + u"\" aside"_s),
                 qPrintable(reports_[0].text));
        QVERIFY(window->Model().DefinitionFileUnreadable());
        QCOMPARE(QDir(Path(u"program"_s)).entryList(QDir::Files), QStringList{u"morvelin.ini"_s});
        QVERIFY(QFile::setPermissions(DefinitionPath(), QFile::ReadOwner));
        QCOMPARE(ReadBytes(DefinitionPath()), QByteArray("[Kept]\r\n"));
    }

    // SAVE makes the save script, SAVE/PLOT the one that also plots, whatever was pressed
    // before. Within one second the second file gets a counter: nothing is replaced, and the
    // memo's path line names the file written.
    void savePlotFlag() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"R-Test-1:200"_s);
        w.FolderBox->setText(OutFolder());
        const QString path = OutFolder() + u"R-Test-1200_Save_080314090507"_s;
        QTest::mouseClick(w.SaveButton, Qt::LeftButton);
        const qsizetype saveLines = FileLines(ReadBytes(path + u".scr"_s)).size();
        QTest::mouseClick(w.PlotButton, Qt::LeftButton);
        const QByteArray plot = ReadBytes(path + u"-2.scr"_s);
        QVERIFY2(FileLines(plot).size() > saveLines,
                 qPrintable(u"%1 %2"_s.arg(saveLines).arg(FileLines(plot).size())));
        QCOMPARE(MemoLines(*w.OutputMemo), FileLines(plot));
        QCOMPARE(MemoLines(*w.OutputMemo).value(3), u"; Script saved: "_s + path + u"-2.scr"_s);
        QTest::mouseClick(w.GridButton, Qt::LeftButton);
        QTest::mouseClick(w.SaveButton, Qt::LeftButton);
        QCOMPARE(FileLines(ReadBytes(path + u"-3.scr"_s)).size(), saveLines);
        QVERIFY(reports_.empty());
    }

    // A double click in the output memo opens the picture window on the kind of the
    // script shown; its menu writes the SVG picture, says where, and has the system open
    // it; when it cannot, an error box names the file.
    void previewWindow_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("no program opens it") << false;
    }
    void previewWindow() {
        QFETCH(bool, opens);
        opens_ = opens;
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"R-Test-1:200"_s);
        w.FolderBox->setText(OutFolder());
        QTest::mouseClick(w.CrossButton, Qt::LeftButton);
        QVERIFY(reports_.empty());
        QTest::mouseDClick(w.OutputMemo->viewport(), Qt::LeftButton);
        TPictureWindow& picture = *w.PictureWindow;
        QVERIFY(picture.isVisible());
        QCOMPARE(picture.windowTitle(), u"[R-Test-1:200] Kryss / Crosses"_s);
        QTRY_VERIFY(picture.Model().Scene() != nullptr);
        QVERIFY2(openedUrls_.empty(), "the browser no longer opens by itself");

        const auto item = std::find_if(PictureMenu.begin(), PictureMenu.end(), [](auto& i) {
            return i.command == TPictureCommand::OpenSvgInBrowser;
        });
        picture.MenuActions[static_cast<std::size_t>(item - PictureMenu.begin())]->trigger();
        // Made and written on the picture's worker, then opened by the window's thread.
        QTRY_COMPARE(openedUrls_, std::vector<QUrl>{QUrl::fromLocalFile(PreviewPath())});
        const QByteArray svg = ReadBytes(PreviewPath());
        QVERIFY2(svg.contains("<svg") && svg.contains("R-Test-1:200") && svg.contains("_Kryss_"),
                 svg.left(200).constData());
        QCOMPARE(w.OutputMemo->PlainText(),
                 u"Preview of [R-Test-1:200] written to \"%1\""_s.arg(PreviewPath()));
        if (opens) {
            QVERIFY(reports_.empty());
        } else {
            QCOMPARE(reports_.size(), std::size_t(1));
            QCOMPARE(reports_[0].icon, QMessageBox::Critical);
            QVERIFY2(reports_[0].text.contains(PreviewPath()), qPrintable(reports_[0].text));
        }
    }

    // "Export sheet index..." asks for the format, writes the index into the folder box's
    // folder and shows it in the memo under the lines that say where and in which format;
    // declining writes nothing.
    void memoMenuExportsTheSheetIndex() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"R-Test-1:200"_s);
        w.FolderBox->setText(OutFolder());
        MoveFocus(w.OutputMemo);
        const auto exportIndex = [&] {
            QTimer::singleShot(0, this, [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                for (QAction* action : menu->actions())
                    if (action->text().startsWith(u"Export sheet"_s)) menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QTest::keyClick(w.OutputMemo, Qt::Key_F10, Qt::ShiftModifier);
        };
        exportIndex();
        QCOMPARE(offeredItems_, (QStringList{u"GeoJSON map layer (.geojson)"_s,
                                             u"DXF drawing (.dxf)"_s, u"CSV table (.csv)"_s}));
        QVERIFY(QDir(OutFolder()).isEmpty());
        chosenItem_ = 2;
        exportIndex();
        const QString file = OutFolder() + u"R-Test-1200_Index_080314090507.csv"_s;
        QVERIFY(QFile::exists(file));
        const QString memo = w.OutputMemo->PlainText();
        QVERIFY2(memo.startsWith(
                     u"Sheet index of [R-Test-1:200] written to \"%1\"\n"
                     u"Format: CSV table (.csv)\ncolumn,row,label,drawing,selected"_s.arg(file)),
                 qPrintable(memo.left(300)));
        QCOMPARE(ReadBytes(file).count('\n'), 64);
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
    }

    // "Export sheet index..." in the picture window's menu is the memo's export, of the
    // editor's text as the picture shows it: saved first, as the editor keeps the focus.
    void pictureMenuExportsTheSheetIndex() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"A"_s);
        w.FolderBox->setText(OutFolder());
        ReplaceEditorText(w, u"[A]\nXd=1000\nYd=500\nXn=3\nYn=2\n"_s);
        QTest::keyClick(w.Editor, Qt::Key_F5);
        TPictureWindow& picture = *w.PictureWindow;
        QVERIFY(QTest::qWaitForWindowActive(&picture));
        QTRY_VERIFY(picture.Model().Scene() != nullptr);
        const auto item = std::find_if(PictureMenu.begin(), PictureMenu.end(), [](auto& i) {
            return i.command == TPictureCommand::ExportSheetIndex;
        });
        QAction* action = picture.MenuActions[static_cast<std::size_t>(item - PictureMenu.begin())];
        QCOMPARE(action->text(), u"Export sheet &index / exportera bladindex\u2026"_s);
        action->trigger();
        QCOMPARE(offeredItems_.size(), 3);
        QVERIFY(QDir(OutFolder()).isEmpty());
        chosenItem_ = 2;
        action->trigger();
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
        QVERIFY2(ReadBytes(DefinitionPath()).contains("Xn=3\r\nYn=2\r\n"),
                 ReadBytes(DefinitionPath()).constData());
        const QString file = OutFolder() + u"A_Index_080314090507.csv"_s;
        QCOMPARE(FileLines(ReadBytes(file)).size(), 1 + 3 * 2);
        QVERIFY(w.OutputMemo->PlainText().startsWith(
            u"Sheet index of [A] written to \"%1\"\nFormat: CSV table (.csv)\ncolumn,row,"_s.arg(
                file)));
    }

    // Ctrl+click on a cell of the picture puts its label into the section's NrUrval in the
    // editor as if typed: a plain click changes nothing, each click is one step that Ctrl+Z
    // in the editor takes back, and closing the window saves what is left.
    void ctrlClickInThePictureChoosesACell() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"A"_s);
        const QString text = u"[A]\nXd=1000\nYd=500\nXn=2\nYn=2\nNrUrval=A12\n\n[B]\n"_s;
        ReplaceEditorText(w, text);
        QTest::keyClick(w.Editor, Qt::Key_F5);
        TPictureWindow& picture = *w.PictureWindow;
        QVERIFY(QTest::qWaitForWindowActive(&picture));
        QTRY_VERIFY(picture.Model().Scene() != nullptr);
        const auto at = [&](double x, double y) {
            const TPoint view = picture.Model().Transform().ToView({x, y});
            return QPoint(static_cast<int>(view.x), static_cast<int>(view.y));
        };
        QTest::mouseClick(picture.Canvas, Qt::LeftButton, Qt::NoModifier, at(500, 250));
        QCOMPARE(ExactPlainText(*w.Editor), text);
        QTest::mouseClick(picture.Canvas, Qt::LeftButton, Qt::ControlModifier, at(500, 250));
        QCOMPARE(ExactPlainText(*w.Editor),
                 u"[A]\nXd=1000\nYd=500\nXn=2\nYn=2\nNrUrval=A12,A11,\n\n[B]\n"_s);
        QTest::mouseClick(picture.Canvas, Qt::LeftButton, Qt::ControlModifier, at(1500, 750));
        QCOMPARE(ExactPlainText(*w.Editor),
                 u"[A]\nXd=1000\nYd=500\nXn=2\nYn=2\nNrUrval=A12,A11,A22,\n\n[B]\n"_s);
        // The picture follows as after typing.
        QTRY_VERIFY(!picture.Model().Building());
        QVERIFY(picture.Model().Scene() != nullptr);

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.Editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ExactPlainText(*w.Editor),
                 u"[A]\nXd=1000\nYd=500\nXn=2\nYn=2\nNrUrval=A12,A11,\n\n[B]\n"_s);
        QVERIFY(w.close());
        QCOMPARE(ReadBytes(DefinitionPath()),
                 QByteArray("[A]\r\nXd=1000\r\nYd=500\r\nXn=2\r\nYn=2\r\nNrUrval=A12,A11,\r\n"
                            "\r\n[B]\r\n"));
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
    }

    // The area's items of the picture window's menu are greyed without an area; with one,
    // "Fit the grid to the area" sets the section's grid keys in the editor as typed: one
    // Ctrl+Z takes them all back.
    void pictureMenuFitsTheGridToTheArea() {
        readArea_ = [] {
            TArea area;
            area.polygons.push_back({{{100, 100}, {2900, 100}, {2900, 900}, {100, 900}}, {}});
            return TAreaRead{area, ""};
        };
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"A"_s);
        const QString typed = u"[A]\nXd=1000\nYd=500\nXn=1\nYn=1\n"_s;
        ReplaceEditorText(w, typed);
        TPictureWindow& picture = *w.PictureWindow;
        const auto action = [&](TPictureCommand command) {
            const auto item = std::find_if(PictureMenu.begin(), PictureMenu.end(),
                                           [command](auto& i) { return i.command == command; });
            return picture.MenuActions[static_cast<std::size_t>(item - PictureMenu.begin())];
        };
        QAction* fit = action(TPictureCommand::FitGridToArea);
        // Greyed until a picture with an area is shown.
        QVERIFY(!fit->isEnabled());
        QTest::keyClick(w.Editor, Qt::Key_F5);
        QTRY_VERIFY(picture.Model().Scene() != nullptr);
        QCOMPARE(fit->text(),
                 u"&Fit the grid to the area / anpassa rutn\u00E4tet till omr\u00E5det"_s);
        QTRY_VERIFY(fit->isEnabled());
        QVERIFY(action(TPictureCommand::ChooseAreaCells)->isEnabled());
        fit->trigger();
        const TGridFit expected = FitGrid(TAreaCells(readArea_().area.value()), 1000, 500);
        const QString fitted =
            u"[A]\nXd=1000\nYd=500\nXn=%1\nYn=%2\nXo=%3\nYo=%4"_s.arg(expected.Xn)
                .arg(expected.Yn)
                .arg(QString::fromStdString(FloatToTrimmedStr(6, 0, expected.Xo)))
                .arg(QString::fromStdString(FloatToTrimmedStr(6, 0, expected.Yo)));
        QCOMPARE(ExactPlainText(*w.Editor).trimmed(), fitted);
        QTest::keyClick(w.Editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ExactPlainText(*w.Editor), typed);
    }

    // Shift+F10 opens the memo's menu with its first item active, so Return previews; its
    // items have access keys.
    void memoMenuFromTheKeyboard() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.SectionBox->setEditText(u"R-Test-1:200"_s);
        w.FolderBox->setText(OutFolder());
        QTest::mouseClick(w.GridButton, Qt::LeftButton);
        MoveFocus(w.OutputMemo);
        const TMenuSeen menu = ShiftF10ThenReturn(w.OutputMemo);
        QVERIFY(menu.opened);
        QCOMPARE(menu.items, (QStringList{u"&F\u00F6rhandsgranska / Preview"_s,
                                          u"Export sheet &index / exportera bladindex\u2026"_s,
                                          u"&Copy / kopiera"_s, u"Select &All / markera allt"_s}));
        QCOMPARE(menu.active, menu.items[0]);
        QVERIFY(w.PictureWindow->isVisible());
        QCOMPARE(w.PictureWindow->Model().Kind(), TOutputKindId::Grid);
        QVERIFY(reports_.empty());
    }

    // The window from the keyboard alone: access keys and Tab reach every box, Enter
    // presses each of the five buttons, Shift+F10 and Return on the memo preview, and the
    // reason for a missing section is read in the memo.
    void keyboardWalk() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        const auto type = [](const QString& text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
        };
        QCOMPARE(QApplication::focusWidget(), w.Editor);
        press(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.SectionBox);
        type(u"R-Test-1:200"_s);
        press(Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.FolderBox);
        type(OutFolder()); // replaces the selected folder

        // The buttons in tab order, each pressed by Enter; the memo, between the last two,
        // previews the script of SAVE/PLOT.
        for (QPushButton* button : {w.GridButton, w.CrossButton, w.SaveButton, w.PlotButton}) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button);
            press(Qt::Key_Return);
        }
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.OutputMemo);
        QVERIFY(ShiftF10ThenReturn(w.OutputMemo).opened);
        QVERIFY(w.PictureWindow->isVisible());
        QCOMPARE(w.PictureWindow->Model().Kind(), TOutputKindId::Plot);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.NrUrvalButton);
        press(Qt::Key_Return);
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
        QCOMPARE(QDir(OutFolder()).entryList(QDir::Files),
                 (QStringList{u"R-Test-1200_Blad_080314090507.scr"_s,
                              u"R-Test-1200_Kryss_080314090507.scr"_s,
                              u"R-Test-1200_NrUrval_080314090507.txt"_s,
                              u"R-Test-1200_Save_080314090507-2.scr"_s,
                              u"R-Test-1200_Save_080314090507.scr"_s}));

        press(Qt::Key_U, Qt::AltModifier);
        type(u"R-Tset-1:200"_s); // replaces the selected section
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.FolderBox);
        QVERIFY2(w.OutputMemo->PlainText().contains(u"did you mean [R-Test-1:200]?"_s),
                 qPrintable(w.OutputMemo->PlainText()));
        press(Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.Editor);
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
    }

    // F5 from any control opens the picture window (or brings it back) on the section
    // box's section; it follows the editor's text as it is typed, the wheel zooms at the
    // pointer, Home fits, and its place is kept with the other settings.
    void pictureWindow() {
        {
            auto window = OpenWindow();
            TMainWindow& w = *window;
            ReplaceEditorText(w, u"[A]\nXd=1000\nYd=500\nXn=2\nYn=2\n"_s);
            w.SectionBox->setEditText(u"A"_s);
            TPictureWindow& picture = *w.PictureWindow;
            for (const TControlLayout& row : ControlLayouts()) {
                QWidget* control = w.Control(row.control);
                if (!control->isVisible()) continue;
                picture.hide();
                w.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&w));
                QTest::keyClick(control, Qt::Key_F5);
                QVERIFY2(picture.isVisible(), row.name.data());
            }
            QVERIFY(QTest::qWaitForWindowActive(&picture));
            QCOMPARE(picture.windowTitle(), u"[A] Rutn\u00E4t / Grid"_s);
            QTRY_VERIFY(picture.Model().Scene() != nullptr);
            QCOMPARE(picture.Model().Scene()->options.grid->xn, 2);
            QVERIFY(!picture.Canvas->grab().isNull());

            // Typed into the editor: drawn again once typing pauses.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            ReplaceEditorText(w, u"[A]\nXd=1000\nYd=500\nXn=3\nYn=2\n"_s);
            QTRY_COMPARE(picture.Model().Scene()->options.grid->xn, 3);
            QVERIFY(picture.Model().Message().empty());

            // The wheel zooms in at the pointer; Home shows the whole again.
            const double fitted = picture.Model().Transform().scale;
            const QPointF at(100, 80);
            QWheelEvent wheel(at, picture.Canvas->mapToGlobal(at), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(picture.Canvas, &wheel);
            QCOMPARE(picture.Model().Transform().scale, fitted * 1.25);
            picture.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&picture));
            QTest::keyClick(picture.Canvas, Qt::Key_Home);
            QCOMPARE(picture.Model().Transform().scale, fitted);
            QTest::mouseMove(picture.Canvas, at.toPoint());
            QVERIFY2(picture.Pointer->text().startsWith(u"X "_s),
                     qPrintable(picture.Pointer->text()));

            picture.move(30, 40);
            picture.resize(500, 400);
        }
        auto settings = Settings();
        QCOMPARE(settings->value(u"PictureLeft"_s).toInt(), 30);
        QCOMPARE(settings->value(u"PictureWidth"_s).toInt(), 500);
        auto window = OpenWindow();
        QCOMPARE(window->PictureWindow->pos(), QPoint(30, 40));
        QCOMPARE(window->PictureWindow->size(), QSize(500, 400));
        // A place on a screen that has gone: shown beside the main window instead.
        window->PictureWindow->move(-9000, -9000);
        QTest::keyClick(window->Editor, Qt::Key_F5);
        QVERIFY(QGuiApplication::screenAt(window->PictureWindow->geometry().center()));
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
    }

    // The left and the middle button drag the picture; the drag goes on outside the
    // canvas, the pointer's coordinates shown until it ends out there.
    void pictureDragsWithTheLeftOrMiddleButton() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        ReplaceEditorText(w, u"[A]\nXd=1000\nYd=500\nXn=2\nYn=2\n"_s);
        w.SectionBox->setEditText(u"A"_s);
        QTest::keyClick(w.Editor, Qt::Key_F5);
        TPictureWindow& picture = *w.PictureWindow;
        QTRY_VERIFY(picture.Model().Scene() != nullptr);
        const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                              QPointF at) {
            QMouseEvent event(type, at, picture.Canvas->mapToGlobal(at), button, held,
                              Qt::NoModifier);
            QApplication::sendEvent(picture.Canvas, &event);
        };
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
            const TViewTransform before = picture.Model().Transform();
            send(QEvent::MouseButtonPress, button, button, {100, 100});
            send(QEvent::MouseMove, Qt::NoButton, button, {130, 90});
            send(QEvent::MouseMove, Qt::NoButton, button, {-20, 90});
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(picture.Canvas, &leave);
            QCOMPARE(picture.Model().Transform().dx, before.dx - 120);
            QCOMPARE(picture.Model().Transform().dy, before.dy - 10);
            QVERIFY2(picture.Pointer->text().startsWith(u"X "_s),
                     qPrintable(picture.Pointer->text()));
            send(QEvent::MouseButtonRelease, button, Qt::NoButton, {-20, 90});
            QVERIFY2(picture.Pointer->text().isEmpty(), qPrintable(picture.Pointer->text()));
        }
        // The right button drags nothing.
        const TViewTransform before = picture.Model().Transform();
        send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {100, 100});
        send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {130, 90});
        send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {130, 90});
        QCOMPARE(picture.Model().Transform().dx, before.dx);
        QVERIFY2(reports_.empty(), qPrintable(ReportTexts().join(u'\n')));
    }

    void helpPage() {
        auto window = OpenWindow();
        TMainWindow& w = *window;
        w.OutputMemo->SetText(std::make_shared<const std::string>("one\r\ntwo\r\n"));
        QTest::mouseClick(w.HelpLabel, Qt::LeftButton);
        QCOMPARE(w.OutputMemo->PlainText(), u"Linking help page, wait..."_s);
        QCOMPARE(openedUrls_, std::vector<QUrl>{QUrl(u"file:///program/help.html"_s)});

        w.OutputMemo->SetText(std::make_shared<const std::string>("other"));
        QTest::keyClick(w.Editor, Qt::Key_F1);
        QCOMPARE(w.OutputMemo->PlainText(), u"Linking help page, wait..."_s);
        QCOMPARE(openedUrls_.size(), std::size_t(2));
        QVERIFY(reports_.empty());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
