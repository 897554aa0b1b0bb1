#pragma once

#include "sheet/sheet.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPrintPreviewDialog;
class QPrintPreviewWidget;
class QPushButton;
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
    // Whether the keys go to a PDF of their own when the sheet is saved.
    bool keysApart() const;
    // Where 「PDF に保存…」 proposes to save: in the Documents folder, a name of the title and
    // the number, 「三平方の定理_No.501.pdf」.
    QString proposedPdfPath() const;
    // The keys' file beside the sheet's: 「三平方の定理_No.501_解答.pdf」.
    static QString keyPdfPath(const QString& sheetPath);

    // Opens Qt's print preview of the sheet, from which it can be printed.
    QPrintPreviewDialog* preview();
    // Asks where to save, then writes the PDF there; a failure is reported in a message box.
    void saveAsPdf();

protected:
    // The file dialog, which adds ".pdf" to a name typed without it and asks before replacing a
    // file; some tests answer it themselves.
    virtual QString askForPdfPath(const QString& proposed);
    // Asked before the sheets' file or the keys' replaces one already there, in the same words
    // for both (the file dialog asks nothing of its own).
    virtual bool mayReplace(const QString& path);
    // The sheet of the choices, which refusal() accepts; may throw what Sheet's constructor
    // throws. Tests make it fail.
    virtual sheet::Sheet makeSheet(const sheet::Choices& choices) const;

private:
    void showOptions(const sheet::Choices& options);
    void showSeed(std::uint64_t seed);
    bool seedTaken(const QString& text) const;
    void seedEdited(const QString& text);
    void typedChanged();
    void titleChanged();
    QString titleRefusal(const QString& title) const;
    void optionsChanged();
    void keepOneKind();
    void paintSheet(QPrinter* printer) const;

    std::uint64_t m_seed;
    QSpinBox* m_count = nullptr;
    QLabel* m_countRange = nullptr; // the range, when the number typed is outside it
    QLineEdit* m_seedField = nullptr;
    QLabel* m_seedRange = nullptr;
    QPlainTextEdit* m_title = nullptr;
    QString m_acceptedTitle; // the field's text as it last fitted the page
    bool m_titleFull = false; // an addition was refused, and nothing has been taken away since
    QLabel* m_titleLimit = nullptr; // why the title will not grow
    // In the order of problem::kinds(): the seed's three (hypotenuse, leg, special) first.
    std::vector<QCheckBox*> m_kinds;
    QComboBox* m_perPage = nullptr;
    QSpinBox* m_versions = nullptr;
    QLabel* m_versionsRange = nullptr;
    QCheckBox* m_answers = nullptr;
    QComboBox* m_keyForm = nullptr;
    QComboBox* m_keyPlace = nullptr;
    QLabel* m_pageCount = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_savedTo = nullptr; // where the last save put the files
    QPrinter* m_previewPrinter = nullptr;
    QPrintPreviewWidget* m_pages = nullptr;
    QTimer* m_previewLater = nullptr; // one redraw for a burst of changes
};

} // namespace window
