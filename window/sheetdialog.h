#pragma once

#include "sheet/sheet.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPrintPreviewDialog;
class QSpinBox;

namespace window {

// 「プリントを作成」: the number of problems, the title and whether to add the answer page; from
// here the teacher previews the sheet (and prints it from the preview) or saves it as a PDF.
// The problems are chosen once, when the dialog opens, so the preview and the PDF show the same
// sheet.
class SheetDialog : public QDialog {
    Q_OBJECT

public:
    explicit SheetDialog(QWidget* parent = nullptr);

    sheet::Options options() const;
    // Where 「PDF に保存…」 proposes to save: 「三平方の定理_ドリル.pdf」 in the Documents folder.
    static QString proposedPdfPath();

    // Opens Qt's print preview of the sheet, from which it can be printed.
    QPrintPreviewDialog* preview();
    // Asks where to save, then writes the PDF there; a failure is reported in a message box.
    void saveAsPdf();

protected:
    // The file dialog; tests answer it themselves.
    virtual QString askForPdfPath(const QString& proposed);

private:
    void paintSheet(QPrinter* printer) const;

    std::uint64_t m_seed;
    QSpinBox* m_count = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleLimit = nullptr; // why the title will not grow
    QCheckBox* m_answers = nullptr;
};

} // namespace window
