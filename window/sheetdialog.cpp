#include "window/sheetdialog.h"

#include "drawing/fonts.h"
#include "sheet/output.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <exception>

namespace window {

namespace {

    // The preview beside the options shows the pages small, three or four to a row.
    constexpr qreal pageThumbnailZoom = 0.18;

    // The options of the last dialog, for the next one while the program runs.
    sheet::Choices& kept()
    {
        static sheet::Choices options;
        return options;
    }

    // The sheet's paper, the whole page drawn by the sheet itself.
    QPrinter* a4Printer()
    {
        auto* printer = new QPrinter(QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
        printer->setFullPage(true);
        return printer;
    }

    QString pdfFileName() { return QStringLiteral("三平方の定理_ドリル.pdf"); }

    // Lets the title grow only as long as it fits the page: on one line, smaller, or on two
    // lines, on the problem pages and, with 「解答」 beside it, on the key.
    class TitleValidator : public QValidator {
    public:
        using QValidator::QValidator;
        State validate(QString& input, int&) const override
        {
            sheet::Choices choices;
            choices.title = input.toStdString();
            choices.answers = true;
            return sheet::refusal(choices).isEmpty() ? Acceptable : Invalid;
        }
    };

} // namespace

SheetDialog::SheetDialog(QWidget* parent)
    : QDialog(parent)
    , m_seed(sheet::newSeed())
{
    setObjectName(QStringLiteral("sheetDialog"));
    setWindowTitle(QStringLiteral("プリントを作成"));
    setFont(drawing::japaneseGothic(figure::instructionTextPixels));

    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setRange(sheet::fewestProblems, sheet::mostProblems);
    m_count->setSuffix(QStringLiteral(" 問"));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setValidator(new TitleValidator(m_title));
    m_titleLimit = new QLabel(QStringLiteral("題名は用紙の幅に 2 行で収まる長さまでです"), this);
    m_titleLimit->setObjectName(QStringLiteral("titleLimit"));
    m_titleLimit->setVisible(false);

    const char* const kindNames[] = { "kindHypotenuse", "kindLeg", "kindSpecial" };
    const QString kindTexts[] = { QStringLiteral("斜辺を求める"),
        QStringLiteral("直角をはさむ辺を求める"), QStringLiteral("30°・60°・90° の三角形") };
    auto* kinds = new QVBoxLayout;
    for (std::size_t i = 0; i < m_kinds.size(); ++i) {
        m_kinds[i] = new QCheckBox(kindTexts[i], this);
        m_kinds[i]->setObjectName(QLatin1String(kindNames[i]));
        kinds->addWidget(m_kinds[i]);
    }

    m_perPage = new QComboBox(this);
    m_perPage->setObjectName(QStringLiteral("perPage"));
    for (const int n : sheet::perPageChoices)
        m_perPage->addItem(QStringLiteral("%1 問").arg(n), n);
    m_versions = new QSpinBox(this);
    m_versions->setObjectName(QStringLiteral("versions"));
    m_versions->setRange(sheet::fewestVersions, sheet::mostVersions);
    m_versions->setSuffix(QStringLiteral(" 枚"));
    m_versions->setToolTip(QStringLiteral("1 枚ごとに問題の違うプリントを作ります"));
    m_answers = new QCheckBox(QStringLiteral("解答をつける"), this);
    m_answers->setObjectName(QStringLiteral("answers"));
    m_keyForm = new QComboBox(this);
    m_keyForm->setObjectName(QStringLiteral("keyForm"));
    m_keyForm->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_keyForm->addItem(QStringLiteral("問題のページに赤で答え"), int(sheet::KeyForm::Sheet));
    m_keyForm->addItem(QStringLiteral("答えの一覧"), int(sheet::KeyForm::List));
    m_keyForm->addItem(QStringLiteral("解き方つき"), int(sheet::KeyForm::Working));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("問題の数"), m_count);
    form->addRow(QStringLiteral("題名"), m_title);
    form->addRow(QString(), m_titleLimit);
    form->addRow(QStringLiteral("問題の種類"), kinds);
    form->addRow(QStringLiteral("1 ページに"), m_perPage);
    form->addRow(QStringLiteral("枚数"), m_versions);
    form->addRow(QString(), m_answers);
    form->addRow(QStringLiteral("解答の形"), m_keyForm);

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
    QPushButton* save
        = buttons->addButton(QStringLiteral("PDF に保存…"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("savePdf"));
    QPushButton* defaults
        = buttons->addButton(QStringLiteral("初めの設定に戻す"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaults"));
    connect(defaults, &QPushButton::clicked, this, [this] { showOptions(sheet::Choices {}); });
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(preview, &QPushButton::clicked, this, &SheetDialog::preview);
    connect(save, &QPushButton::clicked, this, &SheetDialog::saveAsPdf);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pages = new QVBoxLayout;
    pages->addWidget(m_pages, 1);
    pages->addWidget(m_pageCount);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    showOptions(kept());
    connect(m_count, &QSpinBox::valueChanged, this, &SheetDialog::optionsChanged);
    connect(m_title, &QLineEdit::textChanged, this, &SheetDialog::optionsChanged);
    connect(m_title, &QLineEdit::inputRejected, m_titleLimit, &QWidget::show);
    connect(m_title, &QLineEdit::textEdited, m_titleLimit, &QWidget::hide);
    for (QCheckBox* kind : m_kinds) {
        connect(kind, &QCheckBox::toggled, this, &SheetDialog::keepOneKind);
        connect(kind, &QCheckBox::toggled, this, &SheetDialog::optionsChanged);
    }
    connect(m_perPage, &QComboBox::currentIndexChanged, this, &SheetDialog::optionsChanged);
    connect(m_versions, &QSpinBox::valueChanged, this, &SheetDialog::optionsChanged);
    connect(m_answers, &QCheckBox::toggled, this, &SheetDialog::optionsChanged);
    connect(m_keyForm, &QComboBox::currentIndexChanged, this, &SheetDialog::optionsChanged);
    keepOneKind();
    optionsChanged();
}

SheetDialog::~SheetDialog()
{
    // The preview draws on the printer for as long as it lives.
    delete m_pages;
    delete m_previewPrinter;
}

void SheetDialog::showOptions(const sheet::Choices& options)
{
    m_count->setValue(options.count);
    m_title->setText(QString::fromStdString(options.title));
    m_kinds[0]->setChecked(options.kinds.hypotenuse);
    m_kinds[1]->setChecked(options.kinds.leg);
    m_kinds[2]->setChecked(options.kinds.special);
    m_perPage->setCurrentIndex(m_perPage->findData(options.perPage));
    m_versions->setValue(options.versions);
    m_answers->setChecked(options.answers);
    m_keyForm->setCurrentIndex(m_keyForm->findData(int(options.key)));
}

sheet::Choices SheetDialog::options() const
{
    sheet::Choices options;
    options.count = m_count->value();
    options.title = m_title->text().toStdString();
    options.kinds = { m_kinds[0]->isChecked(), m_kinds[1]->isChecked(), m_kinds[2]->isChecked() };
    options.perPage = m_perPage->currentData().toInt();
    options.versions = m_versions->value();
    options.answers = m_answers->isChecked();
    options.key = static_cast<sheet::KeyForm>(m_keyForm->currentData().toInt());
    options.seed = m_seed;
    return options;
}

void SheetDialog::optionsChanged()
{
    const sheet::Choices now = options();
    kept() = now;
    m_keyForm->setEnabled(now.answers);
    const int pages = sheet::Layout::pageCount(now);
    m_pageCount->setText(now.versions > 1 ? QStringLiteral("全 %1 ページ（1 枚 %2 ページ × %3 枚）")
                                                .arg(pages)
                                                .arg(pages / now.versions)
                                                .arg(now.versions)
                                          : QStringLiteral("全 %1 ページ").arg(pages));
    m_previewLater->start();
}

// The last kind left on stays on: a sheet needs at least one.
void SheetDialog::keepOneKind()
{
    const auto on = std::count_if(
        m_kinds.begin(), m_kinds.end(), [](const QCheckBox* kind) { return kind->isChecked(); });
    for (QCheckBox* kind : m_kinds)
        kind->setEnabled(!(on == 1 && kind->isChecked()));
}

QString SheetDialog::proposedPdfPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(pdfFileName());
}

QPrintPreviewDialog* SheetDialog::preview()
{
    QPrinter* printer = a4Printer();
    printer->setDocName(m_title->text());
    auto* dialog = new QPrintPreviewDialog(printer, this);
    dialog->setObjectName(QStringLiteral("sheetPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, &SheetDialog::paintSheet);
    dialog->open();
    return dialog;
}

void SheetDialog::paintSheet(QPrinter* printer) const
{
    const sheet::Choices now = options();
    if (!sheet::refusal(now).isEmpty())
        return;
    try {
        const sheet::Sheet made = makeSheet(now);
        QPainter painter(printer);
        made.paint(painter, *printer);
    } catch (const std::exception& error) {
        // The pages stay blank; where their count stands, the teacher reads why.
        m_pageCount->setText(sheet::failureText(error));
    }
}

sheet::Sheet SheetDialog::makeSheet(const sheet::Choices& choices) const
{
    return sheet::Sheet(choices);
}

QString SheetDialog::askForPdfPath(const QString& proposed)
{
    return QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF に保存"), proposed, QStringLiteral("PDF (*.pdf)"));
}

void SheetDialog::saveAsPdf()
{
    QString path = askForPdfPath(proposedPdfPath());
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const sheet::Choices now = options();
    QString error = sheet::refusal(now);
    bool written = false;
    if (error.isEmpty()) {
        try {
            written = sheet::writePdf(makeSheet(now), path, &error);
        } catch (const std::exception& failure) {
            error = sheet::failureText(failure);
        }
    }
    if (!written) {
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
