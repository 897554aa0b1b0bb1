#include "window/sheetdialog.h"

#include "drawing/fonts.h"
#include "problem/kinds.h"
#include "sheet/checkcode.h"
#include "sheet/output.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace window {

namespace {

    // The preview beside the options shows the pages small, three or four to a row.
    constexpr qreal pageThumbnailZoom = 0.18;
    // Qt's print preview: its tool bar whole, with this much to spare at each side, and most of
    // the screen's height.
    constexpr int previewMargin = 12;
    // The kinds stand this far in from their group's name, in pixels.
    constexpr int kindIndent = 12;
    constexpr qreal previewShareOfHeight = 0.9;

    // What the last dialog showed, for the next one while the program runs: its options, its
    // number (none before the first dialog) and where its keys went.
    struct Kept {
        // The number is kept apart from the options because only an optional can say that no
        // dialog has been shown yet; the constructor draws a new one in that case.
        sheet::Choices options;
        std::optional<std::uint64_t> seed;
        bool keysApart = false;
    };
    // Returned by reference, so optionsChanged() replaces the one stored value by assigning to the
    // call.
    Kept& kept()
    {
        static Kept last;
        return last;
    }

    // A number typed in: digits alone, up to the largest number whose every version has its
    // check code (the core says which). A few more digits may be typed, for the field to say
    // what it takes rather than drop the digit.
    constexpr int mostTypedDigits = 24;
    // The lines of text kept under a field for what it says about what was typed: the space is
    // there whether or not it says something, so that nothing moves when it does.
    constexpr int titleMessageLines = 2, fieldMessageLines = 1;
    constexpr int savedMessageLines = 2; // the sheets' file, and the keys' where they go apart
    // The title field shows two lines, as the page does, and a little more.
    constexpr qreal titleFieldLines = 2.6;

    // The sheet's paper, the whole page drawn by the sheet itself.
    QPrinter* a4Printer()
    {
        // The caller owns the printer and must delete it after whatever draws on it is gone.
        auto* printer = new QPrinter(QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
        // Puts the painter's origin at the corner of the paper instead of at the corner of the
        // printable area.
        printer->setFullPage(true);
        return printer;
    }

    // Holds the dot as well; askForPdfPath() strips it, since a file dialog's default suffix goes
    // without.
    const QString pdfSuffix = QStringLiteral(".pdf");
    const QString keySuffix = QStringLiteral("_解答");

    // A file name of the title: its line break a space, and what no file system takes in a
    // name a full-width look-alike.
    QString fileNameOf(const QString& title)
    {
        // simplified() also trims the ends, so a title of nothing but spaces becomes empty and
        // falls through to the default title below.
        QString name = title.simplified();
        // The two strings are matched by position and must keep the same length and order: "/" is
        // found at 0 and becomes the "／" at 0.
        static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
        static const QString safe = QStringLiteral("／＼：＊？＂＜＞｜");
        for (QChar& c : name) {
            if (const qsizetype at = unsafe.indexOf(c); at >= 0)
                c = safe.at(at);
        }
        return name.isEmpty() ? sheet::defaultTitle() : name;
    }

    // A message under a field, in a space of its own that keeps its height whether or not the
    // message is shown. The label is the message; the space goes into the layout.
    QLabel* fieldMessage(QWidget* parent, const char* name, int lines, QWidget** space)
    {
        *space = new QWidget(parent);
        auto* label = new QLabel(*space);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        (*space)->setFixedHeight(label->fontMetrics().lineSpacing() * lines);
        auto* inside = new QVBoxLayout(*space);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(label);
        label->hide();
        return label;
    }

    // A field of a whole number that takes what a Japanese keyboard types, full-width digits
    // (「３５」) too, and keeps a number outside its range as typed, for the message under it to
    // say the range, where a spin box would cut it to fit (「50」 becoming 「5」) or go back to
    // the number before without a word.
    class NumberBox : public QSpinBox {
    public:
        explicit NumberBox(QWidget* parent)
            : QSpinBox(parent)
        {
        }

        // The editor, whose every change the dialog follows (the box's own textChanged comes
        // only with a number it takes).
        QLineEdit* editor() const { return lineEdit(); }

        // The number typed, if the field holds digits alone.
        std::optional<long long> typed() const
        {
            const QString digits = sheet::withAsciiDigits(numberOf(lineEdit()->text()));
            bool whole = !digits.isEmpty();
            for (const QChar c : digits)
                whole = whole && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!whole)
                return std::nullopt;
            return digits.toLongLong();
        }
        bool outOfRange() const
        {
            const std::optional<long long> number = typed();
            return number && (*number < minimum() || *number > maximum());
        }

    protected:
        QValidator::State validate(QString& input, int&) const override
        {
            const QString number = numberOf(input);
            if (number.isEmpty())
                return QValidator::Intermediate;
            const QString digits = sheet::withAsciiDigits(number);
            for (const QChar c : digits) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return QValidator::Invalid;
            }
            if (digits.size() > mostTypedDigits)
                return QValidator::Invalid;
            const long long n = digits.toLongLong();
            return n >= minimum() && n <= maximum() ? QValidator::Acceptable
                                                    : QValidator::Intermediate;
        }
        int valueFromText(const QString& text) const override
        {
            return sheet::withAsciiDigits(numberOf(text)).toInt();
        }
        void fixup(QString&) const override { }
        // Leaving the field, or Enter in it, would put the number before back in it: what was
        // typed stays while the message under it says why it is not taken.
        void focusOutEvent(QFocusEvent* event) override
        {
            if (!outOfRange()) {
                QSpinBox::focusOutEvent(event);
                return;
            }
            lineEdit()->event(event);
            QWidget::focusOutEvent(event);
        }
        void keyPressEvent(QKeyEvent* event) override
        {
            const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
            if (enter && outOfRange()) {
                event->ignore();
                return;
            }
            QSpinBox::keyPressEvent(event);
        }

    private:
        QString numberOf(QString text) const
        {
            if (!prefix().isEmpty() && text.startsWith(prefix()))
                text.remove(0, prefix().size());
            if (!suffix().isEmpty() && text.endsWith(suffix()))
                text.chop(suffix().size());
            return text.trimmed();
        }
    };

    // The title, typed on two lines at most: Shift+Enter breaks the line where the teacher wants
    // it, Enter alone does nothing, and Tab moves on to the next option.
    class TitleEdit : public QPlainTextEdit {
    public:
        explicit TitleEdit(QWidget* parent)
            : QPlainTextEdit(parent)
        {
            setTabChangesFocus(true);
            setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // With a line spacing of 20 pixels and a frame of 1 this gives 52 + 2 = 54 pixels. It
            // is worked out once, from the font the field has at construction.
            setFixedHeight(
                qRound(fontMetrics().lineSpacing() * titleFieldLines) + 2 * frameWidth());
        }

    protected:
        // An Enter without Shift is neither handed to the base class nor ignored, so the event
        // stays accepted and does not travel up to the dialog.
        void keyPressEvent(QKeyEvent* event) override
        {
            const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
            if (!enter) {
                QPlainTextEdit::keyPressEvent(event);
                return;
            }
            // Enter alone would press the dialog's default button from the middle of a word.
            if (event->modifiers() & Qt::ShiftModifier)
                textCursor().insertText(QStringLiteral("\n"));
        }
    };

} // namespace

SheetDialog::SheetDialog(QWidget* parent)
    : QDialog(parent)
    , m_seed(kept().seed.value_or(sheet::newSeed(kept().options.versions)))
{
    setObjectName(QStringLiteral("sheetDialog"));
    setWindowTitle(QStringLiteral("プリントを作成"));
    setFont(drawing::japaneseGothic(figure::instructionTextPixels));

    m_count = new NumberBox(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setRange(sheet::fewestProblems, sheet::mostProblems);
    m_count->setSuffix(QStringLiteral(" 問"));
    QWidget* countRangeSpace = nullptr;
    m_countRange = fieldMessage(this, "countRange", fieldMessageLines, &countRangeSpace);
    m_seedField = new QLineEdit(this);
    m_seedField->setObjectName(QStringLiteral("seed"));
    m_seedField->setAccessibleName(QStringLiteral("プリントの番号"));
    m_seedField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9０-９]{1,%1}").arg(mostTypedDigits)), m_seedField));
    QWidget* seedRangeSpace = nullptr;
    m_seedRange = fieldMessage(this, "seedRange", fieldMessageLines, &seedRangeSpace);
    m_seedField->setToolTip(
        QStringLiteral("プリントに印刷される番号です。同じ番号から同じプリントができます"));
    auto* newProblems = new QPushButton(QStringLiteral("別の問題にする"), this);
    newProblems->setObjectName(QStringLiteral("newProblems"));
    newProblems->setAutoDefault(false);
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("No."), this));
    number->addWidget(m_seedField, 1);
    number->addWidget(newProblems);
    m_title = new TitleEdit(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setToolTip(QStringLiteral("Shift+Enter で改行します"));
    QWidget* titleLimitSpace = nullptr;
    m_titleLimit = fieldMessage(this, "titleLimit", titleMessageLines, &titleLimitSpace);

    // The kinds under their groups' names: the seed's three as they have always been offered,
    // one under another; every other kind by its Japanese name, two to a row, named
    // 「kind-rectangle」 for its command-line name.
    const char* const seedKindNames[] = { "kindHypotenuse", "kindLeg", "kindSpecial" };
    const QString seedKindTexts[] = { QStringLiteral("斜辺を求める"),
        QStringLiteral("直角をはさむ辺を求める"), QStringLiteral("30°・60°・90° の三角形") };
    // One grid for every group, so that the kinds of each stand in the same two columns.
    auto* kinds = new QGridLayout;
    m_kinds.resize(problem::kinds().size());
    int row = 0;
    for (const problem::KindGroup group : { problem::KindGroup::RightTriangle,
             problem::KindGroup::Application, problem::KindGroup::Solid,
             problem::KindGroup::Converse }) {
        const std::string_view name = problem::groupName(group);
        auto* heading = new QLabel(QString::fromUtf8(name.data(), qsizetype(name.size())), this);
        heading->setObjectName(QStringLiteral("kindGroup%1").arg(int(group)));
        kinds->addWidget(heading, row++, 0, 1, 3);
        int placed = 0;
        for (const problem::Kind* kind : problem::kindsOf(group)) {
            const auto at = static_cast<std::size_t>(kind - problem::kinds().data());
            QCheckBox* box = nullptr;
            if (at < std::size(seedKindNames)) {
                box = new QCheckBox(seedKindTexts[at], this);
                box->setObjectName(QLatin1String(seedKindNames[at]));
                kinds->addWidget(box, row++, 1, 1, 2);
            } else {
                box = new QCheckBox(QString::fromUtf8(
                                        kind->japaneseName.data(), qsizetype(kind->japaneseName.size())),
                    this);
                box->setObjectName(QStringLiteral("kind-")
                    + QString::fromUtf8(kind->name.data(), qsizetype(kind->name.size())));
                kinds->addWidget(box, row + placed / 2, 1 + placed % 2);
                ++placed;
            }
            m_kinds[at] = box;
        }
        row += (placed + 1) / 2;
    }
    kinds->setColumnMinimumWidth(0, kindIndent);
    kinds->setColumnStretch(2, 1);

    m_perPage = new QComboBox(this);
    m_perPage->setObjectName(QStringLiteral("perPage"));
    for (const int n : sheet::perPageChoices)
        m_perPage->addItem(QStringLiteral("%1 問").arg(n), n);
    m_versions = new NumberBox(this);
    m_versions->setObjectName(QStringLiteral("versions"));
    m_versions->setRange(sheet::fewestVersions, sheet::mostVersions);
    m_versions->setSuffix(QStringLiteral(" 枚"));
    m_versions->setToolTip(QStringLiteral("1 枚ごとに問題の違うプリントを作ります"));
    QWidget* versionsRangeSpace = nullptr;
    m_versionsRange = fieldMessage(this, "versionsRange", fieldMessageLines, &versionsRangeSpace);
    m_answers = new QCheckBox(QStringLiteral("解答をつける"), this);
    m_answers->setObjectName(QStringLiteral("answers"));
    m_keyForm = new QComboBox(this);
    m_keyForm->setObjectName(QStringLiteral("keyForm"));
    m_keyForm->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_keyForm->addItem(QStringLiteral("問題のページに赤で答え"), int(sheet::KeyForm::Sheet));
    m_keyForm->addItem(QStringLiteral("答えの一覧"), int(sheet::KeyForm::List));
    m_keyForm->addItem(QStringLiteral("解き方つき"), int(sheet::KeyForm::Working));
    m_keyForm->addItem(QStringLiteral("全員の答えの表"), int(sheet::KeyForm::Table));
    m_keyPlace = new QComboBox(this);
    m_keyPlace->setObjectName(QStringLiteral("keyPlace"));
    m_keyPlace->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_keyPlace->addItem(QStringLiteral("すべてのプリントのあと"), false);
    m_keyPlace->addItem(QStringLiteral("別の PDF ファイル"), true);
    m_keyPlace->setToolTip(
        QStringLiteral("別のファイルにすると、PDF に保存するとき解答を「…_解答.pdf」に分けます"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("番号"), number);
    form->addRow(QString(), seedRangeSpace);
    form->addRow(QStringLiteral("問題の数"), m_count);
    form->addRow(QString(), countRangeSpace);
    form->addRow(QStringLiteral("題名"), m_title);
    form->addRow(QString(), titleLimitSpace);
    form->addRow(QStringLiteral("問題の種類"), kinds);
    form->addRow(QStringLiteral("1 ページに"), m_perPage);
    form->addRow(QStringLiteral("枚数"), m_versions);
    form->addRow(QString(), versionsRangeSpace);
    form->addRow(QString(), m_answers);
    form->addRow(QStringLiteral("解答の形"), m_keyForm);
    form->addRow(QStringLiteral("解答の場所"), m_keyPlace);

    // The pages the options make, redrawn as they change.
    m_previewPrinter = a4Printer();
    m_pages = new QPrintPreviewWidget(m_previewPrinter, this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setViewMode(QPrintPreviewWidget::AllPagesView);
    m_pages->setZoomFactor(pageThumbnailZoom);
    m_pages->setMinimumSize(480, 360);
    connect(m_pages, &QPrintPreviewWidget::paintRequested, this, &SheetDialog::paintSheet);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_previewLater = new QTimer(this);
    m_previewLater->setSingleShot(true);
    m_previewLater->setInterval(150);
    connect(m_previewLater, &QTimer::timeout, m_pages, &QPrintPreviewWidget::updatePreview);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* preview
        = buttons->addButton(QStringLiteral("プレビュー…"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("preview"));
    // Enter, from any option but the title, shows the sheet as it will print.
    preview->setDefault(true);
    QPushButton* save
        = buttons->addButton(QStringLiteral("PDF に保存…"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("savePdf"));
    m_previewButton = preview;
    m_saveButton = save;
    QPushButton* defaults
        = buttons->addButton(QStringLiteral("初めの設定に戻す"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaults"));
    connect(defaults, &QPushButton::clicked, this, [this] {
        showOptions(sheet::Choices {});
        m_keyPlace->setCurrentIndex(0);
        optionsChanged();
    });
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(preview, &QPushButton::clicked, this, &SheetDialog::preview);
    connect(save, &QPushButton::clicked, this, &SheetDialog::saveAsPdf);
    // Ctrl+S saves, as it does elsewhere, while the button takes a click.
    auto* saveKeys = new QShortcut(QKeySequence::Save, this);
    connect(saveKeys, &QShortcut::activated, this, [this] {
        if (m_saveButton->isEnabled())
            saveAsPdf();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pages = new QVBoxLayout;
    pages->addWidget(m_pages, 1);
    pages->addWidget(m_pageCount);
    QWidget* savedToSpace = nullptr;
    m_savedTo = fieldMessage(this, "savedTo", savedMessageLines, &savedToSpace);
    m_savedTo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pages->addWidget(savedToSpace);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    showOptions(kept().options);
    showSeed(m_seed);
    m_keyPlace->setCurrentIndex(kept().keysApart ? 1 : 0);
    connect(m_seedField, &QLineEdit::textEdited, this, &SheetDialog::seedEdited);
    connect(newProblems, &QPushButton::clicked, this, [this] {
        std::uint64_t seed = sheet::newSeed(m_versions->value());
        while (seed == m_seed)
            seed = sheet::newSeed(m_versions->value());
        showSeed(seed);
        optionsChanged();
    });
    connect(m_count, &QSpinBox::valueChanged, this, &SheetDialog::optionsChanged);
    for (QSpinBox* box : { m_count, m_versions })
        connect(static_cast<NumberBox*>(box)->editor(), &QLineEdit::textChanged, this,
            &SheetDialog::typedChanged);
    connect(m_title, &QPlainTextEdit::textChanged, this, &SheetDialog::titleChanged);
    for (QCheckBox* kind : m_kinds) {
        connect(kind, &QCheckBox::toggled, this, &SheetDialog::keepOneKind);
        connect(kind, &QCheckBox::toggled, this, &SheetDialog::optionsChanged);
    }
    connect(m_perPage, &QComboBox::currentIndexChanged, this, &SheetDialog::optionsChanged);
    connect(m_versions, &QSpinBox::valueChanged, this, &SheetDialog::optionsChanged);
    connect(m_answers, &QCheckBox::toggled, this, &SheetDialog::optionsChanged);
    connect(m_keyForm, &QComboBox::currentIndexChanged, this, &SheetDialog::optionsChanged);
    connect(m_keyPlace, &QComboBox::currentIndexChanged, this, &SheetDialog::optionsChanged);
    keepOneKind();
    optionsChanged();
}

// Child widgets are normally deleted after this body has run, which would be too late for the
// preview: the printer would already be gone. It is therefore deleted by hand, and first.
SheetDialog::~SheetDialog()
{
    // The preview draws on the printer for as long as it lives.
    delete m_pages;
    delete m_previewPrinter;
}

void SheetDialog::showOptions(const sheet::Choices& options)
{
    m_count->setValue(options.count);
    m_acceptedTitle = QString::fromStdString(options.title);
    m_titleFull = false;
    m_title->setPlainText(m_acceptedTitle);
    m_titleLimit->hide();
    for (std::size_t i = 0; i < m_kinds.size(); ++i)
        m_kinds[i]->setChecked(options.kinds.has(problem::kinds()[i]));
    m_perPage->setCurrentIndex(m_perPage->findData(options.perPage));
    m_versions->setValue(options.versions);
    m_answers->setChecked(options.answers);
    m_keyForm->setCurrentIndex(m_keyForm->findData(int(options.key)));
}

sheet::Choices SheetDialog::options() const
{
    sheet::Choices options;
    options.count = m_count->value();
    options.title = m_acceptedTitle.toStdString();
    options.kinds = sheet::Kinds::ofBits(0);
    for (std::size_t i = 0; i < m_kinds.size(); ++i)
        options.kinds.set(problem::kinds()[i], m_kinds[i]->isChecked());
    options.perPage = m_perPage->currentData().toInt();
    options.versions = m_versions->value();
    options.answers = m_answers->isChecked();
    options.key = static_cast<sheet::KeyForm>(m_keyForm->currentData().toInt());
    options.seed = m_seed;
    return options;
}

// Still gives the chosen place when the box is disabled for lack of answers, so callers have to
// check the answers option themselves.
bool SheetDialog::keysApart() const { return m_keyPlace->currentData().toBool(); }

void SheetDialog::showSeed(std::uint64_t seed)
{
    m_seed = seed;
    m_seedField->setText(QString::number(seed));
    m_seedRange->hide();
    typedChanged();
}

// What a field holds that the sheet cannot take is said under it, and nothing is made of the
// options until it is mended: the preview and the PDF would be of the number before.
void SheetDialog::typedChanged()
{
    const auto sayRange = [](NumberBox* box, QLabel* message, const QString& unit) {
        message->setText(QStringLiteral("%1〜%2 %3で指定してください")
                             .arg(box->minimum())
                             .arg(box->maximum())
                             .arg(unit));
        message->setVisible(box->outOfRange());
    };
    sayRange(static_cast<NumberBox*>(m_count), m_countRange, QStringLiteral("問"));
    sayRange(static_cast<NumberBox*>(m_versions), m_versionsRange, QStringLiteral("枚"));
    const std::uint64_t largest = sheet::largestSheetSeed(m_versions->value());
    m_seedRange->setText(QStringLiteral("番号は 0〜%1 で指定してください").arg(largest));
    m_seedRange->setVisible(!seedTaken(m_seedField->text()));
    const bool takeable = !m_countRange->isVisibleTo(this) && !m_versionsRange->isVisibleTo(this)
        && !m_seedRange->isVisibleTo(this) && !m_acceptedTitle.trimmed().isEmpty();
    m_previewButton->setEnabled(takeable);
    m_saveButton->setEnabled(takeable);
}

// Whether the number field's text is one the sheet takes: empty (the last number stays), or a
// number every version of which has its check code.
bool SheetDialog::seedTaken(const QString& text) const
{
    if (text.isEmpty())
        return true;
    bool whole = false;
    const std::uint64_t seed = sheet::withAsciiDigits(text).toULongLong(&whole);
    return whole && seed <= sheet::largestSheetSeed(m_versions->value());
}

void SheetDialog::seedEdited(const QString& text)
{
    // An empty field keeps the last number until another is typed.
    typedChanged();
    if (text.isEmpty() || !seedTaken(text))
        return;
    m_seed = sheet::withAsciiDigits(text).toULongLong();
    optionsChanged();
}

// Why the title cannot go on the page, or nothing. A title is taken only if every beginning of
// it fits as well, and once an addition is refused, every addition is until something is taken
// away: the page may set a longer title where a shorter one would not fit (narrower characters,
// a better place to break), and a field that took the longer one would have dropped what was
// typed between them.
QString SheetDialog::titleRefusal(const QString& title) const
{
    if (m_titleFull && title.size() > m_acceptedTitle.size())
        return m_titleLimit->text();
    sheet::Choices choices = options();
    // Only the title is asked about, with the widest heading a key can set beside it.
    choices.count = sheet::fewestProblems;
    choices.seed = std::min(choices.seed, sheet::largestSheetSeed(choices.versions));
    choices.kinds = sheet::Kinds {};
    choices.answers = true;
    qsizetype same = 0;
    while (same < title.size() && same < m_acceptedTitle.size()
        && title.at(same) == m_acceptedTitle.at(same))
        ++same;
    for (qsizetype length = std::max<qsizetype>(same, 1); length <= title.size(); ++length) {
        if (length < title.size() && title.at(length - 1).isHighSurrogate())
            continue;
        choices.title = title.left(length).toStdString();
        if (QString why = sheet::refusal(choices); !why.isEmpty())
            return why;
    }
    return QString();
}

void SheetDialog::titleChanged()
{
    const QString typed = m_title->toPlainText();
    if (typed == m_acceptedTitle)
        return;
    const QString why = titleRefusal(typed);
    if (why.isEmpty()) {
        m_titleFull = m_titleFull && typed.size() > m_acceptedTitle.size();
        m_acceptedTitle = typed;
        if (typed.trimmed().isEmpty()) {
            m_titleLimit->setText(QStringLiteral("題名を入力してください"));
            m_titleLimit->show();
        } else if (!m_titleFull) {
            m_titleLimit->hide();
        }
        typedChanged();
        optionsChanged();
        return;
    }
    // Refused whole: the field goes back to what it held, the cursor where the addition began.
    qsizetype same = 0;
    while (same < typed.size() && same < m_acceptedTitle.size()
        && typed.at(same) == m_acceptedTitle.at(same))
        ++same;
    {
        const QSignalBlocker quiet(m_title);
        m_title->setPlainText(m_acceptedTitle);
        QTextCursor cursor = m_title->textCursor();
        cursor.setPosition(static_cast<int>(same));
        m_title->setTextCursor(cursor);
    }
    m_titleFull = true;
    m_titleLimit->setText(why);
    m_titleLimit->show();
}

void SheetDialog::optionsChanged()
{
    // What was saved is of the options before.
    m_savedTo->hide();
    // The number's range depends on the number of versions.
    typedChanged();
    const sheet::Choices now = options();
    kept() = { now, m_seed, keysApart() };
    m_keyForm->setEnabled(now.answers);
    m_keyPlace->setEnabled(now.answers);
    const int pages = sheet::Layout::pageCount(now);
    sheet::Choices oneSheet = now;
    oneSheet.versions = 1;
    oneSheet.answers = false;
    const int sheetPages = sheet::Layout::pageCount(oneSheet);
    const int keyPages = pages - sheetPages * now.versions;
    QString count = QStringLiteral("全 %1 ページ").arg(pages);
    if (now.versions > 1)
        count += QStringLiteral("（プリント %1 ページ × %2 枚").arg(sheetPages).arg(now.versions)
            + (keyPages > 0 ? QStringLiteral("、解答 %1 ページ）").arg(keyPages)
                            : QStringLiteral("）"));
    // A number too large for its sheets' check codes: said where the count stands, in the
    // sheet's own words, before anything is saved.
    if (const QString why = sheet::refusal(now); !why.isEmpty())
        count = why;
    m_pageCount->setText(count);
    m_previewLater->start();
}

// The last kind left on stays on: a sheet needs at least one.
void SheetDialog::keepOneKind()
{
    // Only a box that is both checked and alone is disabled. As soon as a second kind is checked
    // the count is 2 and the boxes are all enabled again.
    const auto on = std::count_if(
        m_kinds.begin(), m_kinds.end(), [](const QCheckBox* kind) { return kind->isChecked(); });
    for (QCheckBox* kind : m_kinds)
        kind->setEnabled(!(on == 1 && kind->isChecked()));
}

QString SheetDialog::proposedPdfPath() const
{
    // The title 「三平方/復習」 with the number 42 gives 「三平方／復習_No.42.pdf」 in the documents folder.
    const QString name = fileNameOf(m_acceptedTitle) + QStringLiteral("_No.%1").arg(m_seed);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(name + pdfSuffix);
}

QString SheetDialog::keyPdfPath(const QString& sheetPath)
{
    // The suffix is recognised in either case but written in small letters: "test.PDF" gives
    // "test_解答.pdf". A path without the suffix just has the ending added.
    QString stem = sheetPath;
    if (stem.endsWith(pdfSuffix, Qt::CaseInsensitive))
        stem.chop(pdfSuffix.size());
    return stem + keySuffix + pdfSuffix;
}

QPrintPreviewDialog* SheetDialog::preview()
{
    QPrinter* printer = a4Printer();
    printer->setDocName(fileNameOf(m_acceptedTitle));
    auto* dialog = new QPrintPreviewDialog(printer, this);
    dialog->setObjectName(QStringLiteral("sheetPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, &SheetDialog::paintSheet);
    // Wide enough for every button of its tool bar (Qt's own size hides 「印刷」 behind 「››」
    // on a small screen), as tall as the screen leaves room for: a page large enough to read.
    const QRect room = screen()->availableGeometry();
    int width = dialog->sizeHint().width();
    if (const auto* bar = dialog->findChild<QToolBar*>())
        width = std::max(width, bar->sizeHint().width() + 2 * previewMargin);
    dialog->resize(std::min(width, room.width()),
        std::min(qRound(room.height() * previewShareOfHeight), room.height()));
    dialog->open();
    return dialog;
}

// Serves both the thumbnails and the print preview, each passing its own printer. Options the
// sheet refuses leave the pages blank.
void SheetDialog::paintSheet(QPrinter* printer) const
{
    const sheet::Choices now = options();
    if (!sheet::refusal(now).isEmpty())
        return;
    // This runs as a slot, and Qt does not support exceptions leaving a slot, so they have to end
    // here.
    try {
        const sheet::Sheet made = makeSheet(now);
        QPainter painter(printer);
        made.paint(painter, *printer);
    } catch (const std::exception& error) {
        // The pages stay blank; where their count stands, the teacher reads why.
        m_pageCount->setText(sheet::failureText(error));
    }
}

// Painting and saving both get their sheet here, and both call it inside a try block, since making
// a sheet may throw.
sheet::Sheet SheetDialog::makeSheet(const sheet::Choices& choices) const
{
    return sheet::Sheet(choices);
}

QString SheetDialog::askForPdfPath(const QString& proposed)
{
    QFileDialog dialog(this, QStringLiteral("PDF に保存"), QFileInfo(proposed).path(),
        QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("pdfFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is added as the name is typed: the file it gives back is the file written.
    dialog.setDefaultSuffix(pdfSuffix.mid(1));
    // The dialog asks before a file is replaced, in the words it asks about the keys' file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(QFileInfo(proposed).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool SheetDialog::mayReplace(const QString& path)
{
    QMessageBox box(QMessageBox::Question, windowTitle(),
        QStringLiteral("%1 は既に存在します。\n置き換えますか？")
            .arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("replaceFile"));
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("置き換える"));
    box.button(QMessageBox::No)->setText(QStringLiteral("置き換えない"));
    return box.exec() == QMessageBox::Yes;
}

void SheetDialog::saveAsPdf()
{
    QString path = askForPdfPath(proposedPdfPath());
    if (path.isEmpty())
        return;
    if (!path.endsWith(pdfSuffix, Qt::CaseInsensitive))
        path += pdfSuffix;
    // The same question, in the same words, for the sheets' file and the keys'. A folder of the
    // name is not asked about: it is not replaced, and the save says so.
    const auto replacing = [](const QString& file) {
        const QFileInfo there(file);
        return there.exists() && !there.isDir();
    };
    if (replacing(path) && !mayReplace(path))
        return;
    const sheet::Choices now = options();
    const bool apart = now.answers && keysApart();
    const QString keyPath = keyPdfPath(path);
    if (apart && replacing(keyPath) && !mayReplace(keyPath))
        return;
    QString error = sheet::refusal(now);
    if (error.isEmpty() && apart && sheet::sameFile(path, keyPath))
        error = QStringLiteral("解答のファイルがプリントのファイルと同じです");
    bool written = false;
    if (error.isEmpty()) {
        try {
            const sheet::Sheet made = makeSheet(now);
            // Both files or neither: a key that cannot be written leaves the sheets' file as
            // it was.
            std::vector<sheet::Output> outputs;
            if (!apart) {
                outputs.push_back({ sheet::pdfOf(made), path });
            } else {
                outputs.push_back({ sheet::pdfOf(made, sheet::Pages::Problems), path });
                outputs.push_back({ sheet::pdfOf(made, sheet::Pages::Keys), keyPath });
            }
            sheet::WriteFailure failure;
            written = sheet::writeOutputs(outputs, &failure);
            if (!written) {
                path = outputs.at(static_cast<std::size_t>(failure.output)).path;
                error = failure.why;
            }
        } catch (const std::exception& failure) {
            error = sheet::failureText(failure);
        }
    }
    if (written) {
        // Where the teacher will look for them.
        QString where = QStringLiteral("保存しました: %1").arg(QDir::toNativeSeparators(path));
        if (apart)
            where += QStringLiteral("\n解答: %1").arg(QDir::toNativeSeparators(keyPath));
        m_savedTo->setText(where);
        m_savedTo->show();
        return;
    }
    {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
            QStringLiteral("PDF を保存できませんでした。\n%1\n%2")
                .arg(QDir::toNativeSeparators(path), error),
            QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("saveFailure"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

} // namespace window
