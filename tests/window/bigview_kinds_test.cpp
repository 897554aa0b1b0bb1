// Problems of the kinds beyond the seed's triangles in the big view: their figures fitted to the
// screen with every label inside its margin and off the lines, their answers and working on the
// clicker's steps, a showing that mixes them with triangles, and the window they come from.
#include "window/presentationview.h"

#include "figure/drawlist.h"
#include "figure/geometry.h"
#include "problem/kinds.h"
#include "support/copycountingform.h"
#include "support/pictures.h"
#include "support/scriptedrandom.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using testing_support::CopyCountingForm;
using testing_support::difference;
using testing_support::plainlyDifferent;
using testing_support::rgb;
using testing_support::sameToTheEye;
using testing_support::scriptedProblem;
using window::PresentationView;

namespace {

QString qt(std::string_view text)
{
    // The length is passed on because a string_view need not end in a zero byte, so fromUtf8 must
    // not look for one.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A problem of a kind, named by its question and its place among that question's problems.
struct KindCase {
    // The name serves messages and test names only, while kind and form choose the problem. No two
    // cases may share a name, since the instantiation below makes each test's name from it.
    const char* name;
    const char* kind;
    int form;
    std::size_t index; // from the end of the question's list where `fromEnd`
    bool fromEnd = false;

    problem::KindProblem make() const
    {
        // The kind's name must be one that findKind knows, since its result is dereferenced
        // unchecked.
        const problem::Kind& k = *problem::findKind(kind);
        const std::size_t count = k.caseCount(form);
        // With 10 problems, index 0 gives the first, and with fromEnd 10 - 1 - 0 = 9, the last.
        // The index must stay below the count: the subtraction is unsigned and would wrap round
        // instead of going negative.
        return k.make(form, fromEnd ? count - 1 - index : index);
    }
};

// GoogleTest finds this by argument lookup, so it must stay in KindCase's namespace. Failures then
// show the case's name instead of the bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// The order matters beyond the parametrised tests: the mixed showing below takes entry 0 as its
// chord and entry 3 as its cone, so a new case belongs at the end.
const std::vector<KindCase>& sample()
{
    static const std::vector<KindCase> cases {
        { "chord asked, the first", "chord", 0, 0 },
        { "chord asked, the last", "chord", 0, 0, true },
        { "radius asked from a chord", "chord", 1, 0 },
        { "cone, the first", "cone", 0, 0 },
        { "cone, the last question's last", "cone", problem::findKind("cone")->formCount - 1, 0,
            true },
        { "distance, the first", "distance", 0, 0 },
        { "distance, the last", "distance", 0, 0, true },
    };
    return cases;
}

const std::vector<QSize>& screens()
{
    // One 4:3 screen and two of about 16:9; the first two share a height, so between them only the
    // width changes.
    static const std::vector<QSize> sizes { { 1024, 768 }, { 1366, 768 }, { 1920, 1080 } };
    return sizes;
}

// Gives position and size for failure messages, as in "10,20 30x40".
QString describe(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every label of the figure inside the screen's margin and clear of every black stroke of the
// kind's figure, as the view places them at the layout's fit.
void expectLabelsInsideAndClear(
    const problem::KindProblem& p, const window::BigLayout& layout, const QSize& screen)
{
    // An ASSERT leaves only this helper, which must therefore return void; the calling test goes
    // on with its next check or screen.
    ASSERT_FALSE(layout.view.figure.isEmpty());
    ASSERT_FALSE(layout.labels.empty());
    const qreal across = std::round(screen.width() * figure::bigMarginShareOfHeight);
    const qreal down = std::round(screen.height() * figure::bigMarginShareOfHeight);
    const QRectF inside
        = QRectF(QPointF(0, 0), QSizeF(screen)).adjusted(across, down, -across, -down);
    const figure::FigureFit& fit = layout.view.figure;
    // Takes figure units to screen pixels: with the origin at 100 and 4 pixels to the unit, x = 10
    // lands on 140. The labels' ink is already in pixels, so strokes and tags must go through this
    // before they are compared with it.
    const auto pixel = [&](figure::Point u) {
        return figure::Point { static_cast<float>(fit.originX + u.x * fit.unitPixels),
            static_cast<float>(fit.originY + u.y * fit.unitPixels) };
    };
    const figure::DrawList list = window::bigKindFigure(p, layout);
    // The strokes are checked to exist, because with an empty list the loop over them would pass
    // without comparing anything.
    const std::vector<figure::Segment> strokes = figure::solidSegments(list);
    ASSERT_FALSE(strokes.empty());
    const float halfLine = static_cast<float>(figure::bigLineWidth(screen.height()) / 2);
    for (const window::BigLabel& label : layout.labels) {
        EXPECT_FALSE(label.ink.isEmpty()) << label.text.toStdString();
        EXPECT_TRUE(inside.contains(label.ink))
            << label.text.toStdString() << " at " << describe(label.ink).toStdString();
        // QRectF's right and bottom are the true edges, left plus width and top plus height,
        // unlike QRect's, which fall one short. They can go into the box unadjusted.
        const figure::Box ink { static_cast<float>(label.ink.left()),
            static_cast<float>(label.ink.top()), static_cast<float>(label.ink.right()),
            static_cast<float>(label.ink.bottom()) };
        for (const figure::Segment& s : strokes) {
            const figure::Segment onScreen { pixel(s.from), pixel(s.to) };
            EXPECT_GT(figure::distance(ink, onScreen), halfLine)
                << label.text.toStdString() << " at " << describe(label.ink).toStdString()
                << " touches the line " << onScreen.from.x << "," << onScreen.from.y << " - "
                << onScreen.to.x << "," << onScreen.to.y;
        }
    }
    // Each point's letter near its point, within its own height, so that it names that point:
    // the letter drawn nearest where its tag stands.
    for (const figure::Tag& tag : list.letters) {
        // A tag whose side starts and ends at the same place belongs to a point; one with a side
        // of some length is passed over here.
        if (tag.side.from.x != tag.side.to.x || tag.side.from.y != tag.side.to.y)
            continue;
        const figure::Point point = pixel(tag.side.from), at = pixel(tag.at);
        const window::BigLabel* drawn = nullptr;
        float nearest = 0;
        // More than one label can carry the same text, so the text alone does not settle which was
        // drawn for this tag. The one whose ink has its top left corner nearest the tag's place is
        // taken.
        for (const window::BigLabel& label : layout.labels) {
            if (label.text.toStdString() != tag.item.text)
                continue;
            const float d = std::hypot(static_cast<float>(label.ink.left()) - at.x,
                static_cast<float>(label.ink.top()) - at.y);
            // The first match is taken whatever its distance, so the starting value of nearest is
            // never compared.
            if (!drawn || d < nearest) {
                drawn = &label;
                nearest = d;
            }
        }
        // Stops here when no label has the tag's text, before drawn is dereferenced below.
        ASSERT_NE(drawn, nullptr) << tag.item.text;
        const figure::Box ink { static_cast<float>(drawn->ink.left()),
            static_cast<float>(drawn->ink.top()), static_cast<float>(drawn->ink.right()),
            static_cast<float>(drawn->ink.bottom()) };
        // A segment from the point to itself stands for the point, so this is the gap from the ink
        // to it, zero if the ink covers it. A letter 40 pixels high may be at most 40 away.
        EXPECT_LE(figure::distance(ink, figure::Segment { point, point }), drawn->ink.height())
            << tag.item.text << " at " << describe(drawn->ink).toStdString() << " for its point "
            << point.x << "," << point.y;
    }
}

QStringList workingOf(const problem::KindProblem& p)
{
    // Keeps the order of the working's lines, which the tests rely on when they expect the first
    // line alone after one press of W.
    QStringList lines;
    for (const problem::KindLine& line : p.working.lines)
        lines.append(QString::fromStdString(problem::lineText(line)));
    return lines;
}

// Nothing to set up: the fixture only carries the KindCase that GetParam hands to each TEST_P. The
// plain TESTs of the same name below do not use it and run once.
class KindInTheBigView : public testing::TestWithParam<KindCase> { };

} // namespace

// Checks each case on each screen twice, first with the figure and its answer line alone, then
// with the working taking part of the room, which can leave the figure another fit and its labels
// other places.
TEST_P(KindInTheBigView, FitsTheScreenWithEveryLabelInsideTheMarginAndOffTheLines)
{
    const problem::KindProblem p = GetParam().make();
    for (const QSize& screen : screens()) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        const window::BigLayout alone = window::bigLayout(p, QSizeF(screen));
        expectLabelsInsideAndClear(p, alone, screen);
        // The answer's line under the figure, not over it.
        EXPECT_GE(alone.view.answerLine.top, alone.view.figure.drawn.bottom);

        // With the whole working written beside or under it.
        const QStringList working = workingOf(p);
        // An empty working would make the second layout no different in kind from the first, and
        // the check of it would prove nothing.
        ASSERT_FALSE(working.isEmpty());
        const window::PresentationLayout withWorking = window::presentationLayout(QSizeF(screen),
            figure::kindDrawing(p), QString::fromStdString(p.answerText()), working);
        // One placed line for each line given, so none was dropped to make the rest fit.
        ASSERT_EQ(withWorking.working.size(), static_cast<std::size_t>(working.size()));
        // The working's layout is turned back into one for the figure, so that the same check
        // serves both.
        expectLabelsInsideAndClear(
            p, window::workingFigure(p, withWorking, QSizeF(screen)), screen);
    }
}

// Follows one problem through the clicker's steps and compares pictures taken between them:
// question, answer, first line of the working, whole working. Each picture is the baseline for the
// next, so the order of keys and grabs must be kept.
TEST_P(KindInTheBigView, ShowsTheAnswerOnPageDownAndTheWorkingOnW)
{
    const problem::KindProblem p = GetParam().make();
    // Takes what follows the first equals sign, so "χ=5" gives "5". The view writes a full-width
    // sign instead, which is why the expected line is put together again below rather than
    // compared with answerText whole.
    const QString value = QString::fromStdString(p.answerText()).section(QLatin1Char('='), 1);
    PresentationView view;
    // The same size is given to bigLayout below; if the two differed, the row where the pictures
    // are cut would not be the view's own.
    view.resize(1366, 768);
    view.showKindProblem(p);
    ASSERT_TRUE(view.kindProblem());
    EXPECT_TRUE(problem::sameProblem(*view.kindProblem(), p));
    EXPECT_EQ(view.answerLine(), QStringLiteral("χ＝？"));
    EXPECT_EQ(view.accessibleName().toStdString(), p.spoken);
    const QImage hidden = rgb(view.grab().toImage());

    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_TRUE(view.answerShown());
    EXPECT_EQ(view.answerLine(), QStringLiteral("χ＝") + value);
    EXPECT_TRUE(view.accessibleDescription().contains(qt(problem::spokenExact(p.answer()))))
        << view.accessibleDescription().toStdString();
    const QImage revealed = rgb(view.grab().toImage());
    // Only the answer's line changed: the figure above it stands as it stood.
    const window::BigLayout layout = window::bigLayout(p, QSizeF(1366, 768));
    // Cutting off the fraction moves the cut up to a whole row: a top of 612.7 gives 612, and the
    // lower part is the 156 rows from 612 to 767. A row the answer line only partly covers thus
    // counts as the answer's.
    const int lineTop = static_cast<int>(layout.view.answerLine.top);
    EXPECT_GE(difference(revealed.copy(0, lineTop, 1366, 768 - lineTop),
                  hidden.copy(0, lineTop, 1366, 768 - lineTop)),
        plainlyDifferent);
    EXPECT_LE(difference(revealed.copy(0, 0, 1366, lineTop), hidden.copy(0, 0, 1366, lineTop)),
        sameToTheEye);

    const QStringList working = workingOf(p);
    QTest::keyClick(&view, Qt::Key_W);
    // One press writes one line; mid(0, 1) is that line as a list.
    EXPECT_EQ(view.workingShown(), working.mid(0, 1));
    EXPECT_GE(difference(rgb(view.grab().toImage()), revealed), plainlyDifferent);
    // With Shift the rest is written at once, on top of the line already there.
    QTest::keyClick(&view, Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(view.workingShown(), working);
    // The screen reader hears every line in words once it is written.
    for (const problem::KindLine& line : p.working.lines)
        EXPECT_TRUE(view.accessibleDescription().contains(qt(problem::spokenLine(line))))
            << problem::spokenLine(line);
}

INSTANTIATE_TEST_SUITE_P(Sample, KindInTheBigView, testing::ValuesIn(sample()),
    [](const testing::TestParamInfo<KindCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a test's name, so "chord
        // asked, the first" becomes "chord_asked__the_first". The cast is needed because isalnum
        // is undefined for a negative char.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Shows a triangle, a chord and a cone, then walks back and forward with the keys alone. Each
// PageDown first reveals a hidden answer and only then moves on, so an unanswered problem takes
// two presses to leave.
TEST(KindInTheBigView, PageUpAndPageDownWalkAMixedShowingAsItWasLeft)
{
    const problem::Problem triangle = scriptedProblem(3, 4, 3);
    const problem::KindProblem chord = sample()[0].make();
    const problem::KindProblem cone = sample()[3].make();
    PresentationView view;
    view.resize(1366, 768);
    // Collects both signals in one list, so that the order between triangles and the other kinds
    // is checked too. A triangle is noted by its answer and the others by their kind.
    std::vector<std::string> onScreen;
    QObject::connect(&view, &PresentationView::problemOnScreen,
        [&](const problem::Problem& p) { onScreen.push_back(problem::answerText(p)); });
    QObject::connect(&view, &PresentationView::kindProblemOnScreen,
        [&](const problem::KindProblem& p) { onScreen.emplace_back(p.kind); });
    // Requests are only counted, not answered, so the showing keeps its three problems throughout.
    int wanted = 0;
    QObject::connect(&view, &PresentationView::newProblemWanted, [&] { ++wanted; });

    view.showProblem(triangle);
    view.showKindProblem(chord);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QTest::keyClick(&view, Qt::Key_W);
    // Taken with the answer and one line of working on screen, before the cone replaces them; the
    // return to the chord is held against it.
    const QImage chordLeft = rgb(view.grab().toImage());
    view.showKindProblem(cone);
    EXPECT_EQ(view.number(), 3);
    EXPECT_EQ(view.answerLine(), QStringLiteral("χ＝？"));

    // Back: the chord with its answer and its first line, as it was left; then its answer
    // hidden; then the triangle, no kind's problem on screen.
    QTest::keyClick(&view, Qt::Key_PageUp);
    ASSERT_TRUE(view.kindProblem());
    EXPECT_TRUE(problem::sameProblem(*view.kindProblem(), chord));
    EXPECT_TRUE(view.answerShown());
    EXPECT_EQ(view.workingShown(), workingOf(chord).mid(0, 1));
    EXPECT_LE(difference(rgb(view.grab().toImage()), chordLeft), sameToTheEye);
    // One press takes the answer away although a line of working was written after it; the next
    // one leaves the problem.
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_FALSE(view.answerShown());
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_FALSE(view.kindProblem());
    EXPECT_EQ(problem::answerText(view.problem()), "χ=5");
    EXPECT_EQ(view.number(), 1);
    EXPECT_EQ(view.accessibleName().toStdString(), problem::spokenProblem(triangle));

    // Forward again through the same three, nothing new asked for until past the cone.
    QTest::keyClick(&view, Qt::Key_PageDown);
    // The triangle's answer had not been shown before, so this press reveals it and the next one
    // moves on to the chord.
    EXPECT_EQ(view.answerLine(), QStringLiteral("χ＝5"));
    QTest::keyClick(&view, Qt::Key_PageDown);
    ASSERT_TRUE(view.kindProblem());
    EXPECT_TRUE(problem::sameProblem(*view.kindProblem(), chord));
    // The chord's answer was hidden on the way back, and it is that later state which is kept, not
    // the one in chordLeft.
    EXPECT_FALSE(view.answerShown());
    QTest::keyClick(&view, Qt::Key_PageDown);
    QTest::keyClick(&view, Qt::Key_PageDown);
    ASSERT_TRUE(view.kindProblem());
    EXPECT_TRUE(problem::sameProblem(*view.kindProblem(), cone));
    EXPECT_EQ(wanted, 0);
    // The first press shows the cone's answer; the second finds nothing after it and asks for a
    // new problem.
    QTest::keyClick(&view, Qt::Key_PageDown);
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(wanted, 1);
    // Only the four moves made by key are reported: back to the chord and the triangle, forward to
    // the chord and the cone. The three show calls and the steps within a problem add nothing.
    EXPECT_EQ(onScreen, (std::vector<std::string> { "chord", "χ=5", "chord", "cone" }));
}

namespace {

void setTicked(window::Form1& form, const char* kind, bool on)
{
    // The menu and its entries are found by object name, an entry's being its kind's name. The
    // menu itself must exist, since only the entry is checked.
    auto* entry = form.findChild<QMenu*>(QStringLiteral("kindsMenu"))
                      ->findChild<QAction*>(QLatin1String(kind));
    ASSERT_TRUE(entry) << kind;
    // setChecked emits toggled but not triggered, and toggled only when the state really changes.
    entry->setChecked(on);
}

} // namespace

// Drives the window and its big view together: the kinds ticked, the problem on screen and the
// copied picture must agree on both sides, whichever of the two made the change.
TEST(KindInTheBigView, TheWindowsKindsGoToTheViewAndBack)
{
    testing_support::SteadyRandom random(20270104);
    CopyCountingForm form(random);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The chord alone ticked.
    setTicked(form, "chord", true);
    // These are unticked after the chord is ticked because the window keeps its last ticked kind.
    // Done the other way round, one of them would stay, and two kinds would be chosen instead of
    // one.
    for (const char* seed : { "hypotenuse", "leg", "special" })
        setTicked(form, seed, false);
    ASSERT_EQ(form.chosenKinds().size(), 1u);
    form.newProblem();
    ASSERT_TRUE(form.currentKindProblem());
    // A copy, since the window's current problem changes below and the first is needed again for
    // comparison.
    const problem::KindProblem first = *form.currentKindProblem();

    QTest::keyClick(&form, Qt::Key_F5);
    // The view is found as a child of the window; the QPointer turns null should the view be
    // deleted.
    QPointer<PresentationView> view = form.findChild<PresentationView*>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->kindProblem());
    EXPECT_TRUE(problem::sameProblem(*view->kindProblem(), first));
    // The view's flags are for the triangles' three kinds only, so with just the chord ticked all
    // three are false.
    EXPECT_FALSE(view->kinds().hypotenuse || view->kinds().leg || view->kinds().special);

    // Ctrl+C copies the window's figure of that problem.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.copies, 1);
    // What is copied is the window's own picture of the figure, not a grab of the big view.
    EXPECT_EQ(form.copied, form.figureImage());

    // Past the last: the window draws another chord, and shows what the view shows.
    QTest::keyClick(view, Qt::Key_PageDown);
    // The second press is the one that goes past the last problem; the first only shows the
    // answer.
    QTest::keyClick(view, Qt::Key_PageDown);
    ASSERT_TRUE(view->kindProblem());
    EXPECT_EQ(view->kindProblem()->kind, "chord");
    ASSERT_TRUE(form.currentKindProblem());
    EXPECT_TRUE(problem::sameProblem(*form.currentKindProblem(), *view->kindProblem()));
    // Back: the window shows the first again.
    QTest::keyClick(view, Qt::Key_PageUp);
    ASSERT_TRUE(form.currentKindProblem());
    EXPECT_TRUE(problem::sameProblem(*form.currentKindProblem(), first));

    // 1 ticks the hypotenuse in the window's menu; the last kind ticked stays ticked.
    QTest::keyClick(view, Qt::Key_1);
    std::vector<std::string> chosen;
    for (const problem::Kind* kind : form.chosenKinds())
        chosen.emplace_back(kind->name);
    // The hypotenuse comes first although the chord was ticked before it, so the list does not
    // follow the order of ticking.
    EXPECT_EQ(chosen, (std::vector<std::string> { "hypotenuse", "chord" }));
    setTicked(form, "chord", false);
    // Now the hypotenuse is the only kind left, so the key that would untick it changes nothing:
    // still one kind, in the window and in the view.
    QTest::keyClick(view, Qt::Key_1);
    EXPECT_EQ(form.chosenKinds().size(), 1u);
    EXPECT_TRUE(view->kinds().hypotenuse);
}
