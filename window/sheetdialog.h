#pragma once

#include "sheet/sheet.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPrintPreviewDialog;
class QPrintPreviewWidget;
class QSpinBox;
class QTimer;

namespace window {

// 「プリントを作成」: every option of a drill sheet (the number of problems, the title, the
// kinds, how many to a page, how many versions, the key and its form), with the pages those
// options make shown beside them; from here the teacher previews the sheet (and prints it from
// the preview) or saves it as a PDF. The problems are chosen once, when the dialog opens, so the
// preview and the PDF show the same sheet. The options last while the program runs: the next
// dialog opens with them. Nothing is written to settings.
class SheetDialog : public QDialog {
    Q_OBJECT

public:
    explicit SheetDialog(QWidget* parent = nullptr);
    ~SheetDialog() override;

    sheet::Choices options() const;
    // Where 「PDF に保存…」 proposes to save: 「三平方の定理_ドリル.pdf」 in the Documents folder.
    static QString proposedPdfPath();

    // Opens Qt's print preview of the sheet, from which it can be printed.
    QPrintPreviewDialog* preview();
    // Asks where to save, then writes the PDF there; a failure is reported in a message box.
    void saveAsPdf();

protected:
    // The file dialog; tests answer it themselves.
    virtual QString askForPdfPath(const QString& proposed);
    // The sheet of the choices, which refusal() accepts; may throw what Sheet's constructor
    // throws. Tests make it fail.
    virtual sheet::Sheet makeSheet(const sheet::Choices& choices) const;

private:
    void showOptions(const sheet::Choices& options);
    void optionsChanged();
    void keepOneKind();
    void paintSheet(QPrinter* printer) const;

    std::uint64_t m_seed;
    QSpinBox* m_count = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleLimit = nullptr; // why the title will not grow
    std::array<QCheckBox*, 3> m_kinds {}; // hypotenuse, leg, special
    QComboBox* m_perPage = nullptr;
    QSpinBox* m_versions = nullptr;
    QCheckBox* m_answers = nullptr;
    QComboBox* m_keyForm = nullptr;
    QLabel* m_pageCount = nullptr;
    QPrinter* m_previewPrinter = nullptr;
    QPrintPreviewWidget* m_pages = nullptr;
    QTimer* m_previewLater = nullptr; // one redraw for a burst of changes
};

} // namespace window
