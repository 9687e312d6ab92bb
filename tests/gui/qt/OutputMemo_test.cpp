// The output memo as a user drives it: keys, mouse wheel, clicks and the clipboard.
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "gui/qt/OutputMemo.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::shared_ptr<const std::string> Numbered(int count) {
    auto text = std::make_shared<std::string>();
    for (int i = 0; i < count; ++i)
        *text += "line " + std::to_string(i) + "\r\n";
    return text;
}

} // namespace

// Qt Test runs each private slot as a test, apart from `init` and `cleanup`, which run around
// every one, so no test sees another's text, caret or scroll position.
class OutputMemoTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TOutputMemo> memo_;

    // The point in the view of a line's first character.
    QPoint LineStart(std::size_t line) const {
        const int height = QFontMetrics(memo_->font()).lineSpacing();
        // The subtraction is unsigned, so the line must not lie above the first visible one, or
        // the row wraps to a huge number.
        const std::size_t row = line - memo_->FirstVisibleLine();
        // Half a row down aims at the middle of the line: with a height of 16, row 1 gives y = 2 +
        // 16 + 8 = 26.
        return {3, 2 + static_cast<int>(row) * height + height / 2};
    }

private slots:
    void init() {
        memo_ = std::make_unique<TOutputMemo>();
        // A fixed size keeps the page height and the view's width the same for every test.
        memo_->resize(722, 125);
        memo_->show();
        QVERIFY(QTest::qWaitForWindowExposed(memo_.get()));
        memo_->setFocus();
    }
    void cleanup() { memo_.reset(); }

    void emptyOutput() {
        memo_->SetText(std::make_shared<const std::string>());
        QCOMPARE(memo_->PlainText(), QString());
        // Even empty text has one line, which gives the caret its only place, {0, 0}.
        QCOMPARE(memo_->Lines().LineCount(), std::size_t(1));
        QTest::keyClick(memo_.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(memo_->SelectedText(), QString());
        QTest::keyClick(memo_.get(), Qt::Key_PageDown);
        QTest::keyClick(memo_.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(memo_->Caret(), (TTextPlace{0, 0}));
    }

    void scrolling() {
        memo_->SetText(Numbered(100000));
        const std::size_t page = memo_->VisibleLineCount();
        QVERIFY(page >= 3);
        QCOMPARE(memo_->FirstVisibleLine(), std::size_t(0));

        QTest::keyClick(memo_.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(memo_->Caret(), (TTextPlace{99999, 10}));
        // The last page is a full one: with 7 visible lines the view starts at 99993, and Page Up
        // then takes the caret to 99992.
        QCOMPARE(memo_->FirstVisibleLine(), 100000 - page);

        QTest::keyClick(memo_.get(), Qt::Key_PageUp);
        QCOMPARE(memo_->Caret().line, 99999 - page);
        QTest::keyClick(memo_.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(memo_->FirstVisibleLine(), std::size_t(0));
        QTest::keyClick(memo_.get(), Qt::Key_PageDown);
        QCOMPARE(memo_->Caret().line, page);

        // The wheel moves the view, as in any text box.
        const std::size_t before = memo_->FirstVisibleLine();
        // An angle delta of -120 is one wheel notch towards the user, which scrolls down.
        QWheelEvent wheel(QPointF(50, 50), memo_->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo_->viewport(), &wheel);
        QVERIFY(memo_->FirstVisibleLine() > before);

        // A new output shows from the top.
        memo_->SetText(Numbered(10));
        QCOMPARE(memo_->FirstVisibleLine(), std::size_t(0));
    }

    void selectionIsCopiedExactly() {
        // The byte E4 is "ä" in Windows-1252; the memo must decode it, and hand out its CR LF
        // breaks as single line feeds.
        memo_->SetText(std::make_shared<const std::string>("; R\xe4knat\r\nsecond\r\nthird\r\n"));
        QTest::mouseClick(memo_->viewport(), Qt::LeftButton, Qt::NoModifier, LineStart(0));
        QCOMPARE(memo_->Caret(), (TTextPlace{0, 0}));
        QTest::keyClick(memo_.get(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(memo_.get(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(memo_.get(), Qt::Key_Down, Qt::ShiftModifier);
        // Right puts the caret in column 1 and each Down keeps that column, so the selection ends
        // at {2, 1}, after the "t".
        QCOMPARE(memo_->SelectedText(), u"; Räknat\nsecond\nt"_s);
        QTest::keyClick(memo_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), u"; Räknat\nsecond\nt"_s);

        // A click with Shift extends from the caret; a plain click starts anew.
        QTest::mouseClick(memo_->viewport(), Qt::LeftButton, Qt::NoModifier, LineStart(1));
        QTest::mouseClick(memo_->viewport(), Qt::LeftButton, Qt::ShiftModifier, LineStart(2));
        QCOMPARE(memo_->SelectedText(), u"second\n"_s);

        QTest::keyClick(memo_.get(), Qt::Key_A, Qt::ControlModifier);
        // Selecting everything stops after "third"; the final line break is left out.
        QCOMPARE(memo_->SelectedText(), u"; Räknat\nsecond\nthird"_s);
        QCOMPARE(memo_->PlainText(), memo_->SelectedText());
    }

    void typingChangesNothing() {
        memo_->SetText(std::make_shared<const std::string>("kept\r\n"));
        QTest::keyClicks(memo_.get(), u"abc"_s);
        QTest::keyClick(memo_.get(), Qt::Key_Backspace);
        QTest::keyClick(memo_.get(), Qt::Key_Delete);
        QCOMPARE(memo_->PlainText(), u"kept"_s);
    }

    // The horizontal scroll reaches the end of the longest line, and moving the caret
    // there scrolls it into view.
    void longestLineIsReachable() {
        const std::string longest(600, 'W');
        memo_->SetText(std::make_shared<const std::string>("short\r\n" + longest + "\r\nx\r\n"));
        QScrollBar* bar = memo_->horizontalScrollBar();
        // Without this overflow the bar's maximum could be 0, and the comparisons of its value
        // below would prove nothing.
        QVERIFY(memo_->ContentWidth() > memo_->viewport()->width());
        // The view's right edge at full scroll is the maximum plus the view's width: content of
        // 6000 in a view of 700 needs a maximum of at least 5300.
        QVERIFY(bar->maximum() + memo_->viewport()->width() >= memo_->ContentWidth());
        QTest::keyClick(memo_.get(), Qt::Key_Down);
        QTest::keyClick(memo_.get(), Qt::Key_End);
        QCOMPARE(memo_->Caret(), (TTextPlace{1, 600}));
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(memo_.get(), Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
    }
};

// This supplies `main` with a QApplication; the moc include after it is needed because the
// `Q_OBJECT` class is defined in a source file.
QTEST_MAIN(OutputMemoTest)
#include "OutputMemo_test.moc"
