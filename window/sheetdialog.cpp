#include "window/sheetdialog.h"

#include "figure/fonts.h"
#include "sheet/output.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QValidator>
#include <QVBoxLayout>

namespace window {

namespace {

    QString pdfFileName() { return QStringLiteral("三平方の定理_ドリル.pdf"); }

    // Lets the title grow only as long as it fits the page: on one line, smaller, or on two
    // lines, on the problem pages and, with 「解答」 beside it, on the key.
    class TitleValidator : public QValidator {
    public:
        using QValidator::QValidator;
        State validate(QString& input, int&) const override
        {
            sheet::Options options;
            options.title = input;
            options.answers = true;
            return sheet::refusal(options).isEmpty() ? Acceptable : Invalid;
        }
    };

} // namespace

SheetDialog::SheetDialog(QWidget* parent)
    : QDialog(parent)
    , m_seed(sheet::newSeed())
{
    setObjectName(QStringLiteral("sheetDialog"));
    setWindowTitle(QStringLiteral("プリントを作成"));
    setFont(figure::japaneseGothic(figure::instructionTextPixels));

    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setRange(sheet::fewestProblems, sheet::mostProblems);
    m_count->setValue(sheet::defaultProblems);
    m_count->setSuffix(QStringLiteral(" 問"));
    m_title = new QLineEdit(sheet::defaultTitle(), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setValidator(new TitleValidator(m_title));
    m_titleLimit = new QLabel(QStringLiteral("題名は用紙の幅に 2 行で収まる長さまでです"), this);
    m_titleLimit->setObjectName(QStringLiteral("titleLimit"));
    m_titleLimit->setVisible(false);
    connect(m_title, &QLineEdit::inputRejected, m_titleLimit, &QWidget::show);
    connect(m_title, &QLineEdit::textEdited, m_titleLimit, &QWidget::hide);
    m_answers = new QCheckBox(QStringLiteral("解答のページをつける"), this);
    m_answers->setObjectName(QStringLiteral("answers"));
    m_answers->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("問題の数"), m_count);
    form->addRow(QStringLiteral("題名"), m_title);
    form->addRow(QString(), m_titleLimit);
    form->addRow(QString(), m_answers);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* preview
        = buttons->addButton(QStringLiteral("プレビュー…"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("preview"));
    QPushButton* save
        = buttons->addButton(QStringLiteral("PDF に保存…"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("savePdf"));
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(preview, &QPushButton::clicked, this, &SheetDialog::preview);
    connect(save, &QPushButton::clicked, this, &SheetDialog::saveAsPdf);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

sheet::Options SheetDialog::options() const
{
    sheet::Options options;
    options.count = m_count->value();
    options.title = m_title->text();
    options.answers = m_answers->isChecked();
    options.seed = m_seed;
    return options;
}

QString SheetDialog::proposedPdfPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(pdfFileName());
}

QPrintPreviewDialog* SheetDialog::preview()
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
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
    QPainter painter(printer);
    sheet::Sheet(options()).paint(painter, *printer);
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
    QString error;
    if (!sheet::writePdf(sheet::Sheet(options()), path, &error)) {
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
