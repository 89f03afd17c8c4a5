#pragma once
// The colour dialog: one page for each of HTML, Java and Perl, where the rows
// of the language's colour style are edited and a sample text shows them in
// the page's own highlighter. Shown modally with exec(), which answers
// QDialog::Accepted for "Save settings"; it centres itself on its owner.
//
// Whatever sets a check box, radio button or bar to another value runs the
// handler a user's change runs; setting the value it has runs nothing.

#include "ColorPage.h"

#include <QDialog>

#include <array>
#include <memory>

class QFrame;
class QTabWidget;
class TCustomEditor;
class TFlatSpeedButton;
class THtmlSyn;
class TJavaSyn;
class TPerlSyn;
class TSmartListView;

class TColorForm : public QDialog {
public:
    explicit TColorForm(QWidget* owner = nullptr);
    ~TColorForm() override;

    QTabWidget* pc1;
    QFrame* Panel1;
    TFlatSpeedButton* save_but;
    TFlatSpeedButton* cancel_but;

    // The sample highlighters, owned by the dialog.
    THtmlSyn* h_c;
    TJavaSyn* j_c;
    TPerlSyn* p_c;
    TSmartListView* html_list;
    TSmartListView* java_list;
    TSmartListView* perl_list;
    TCustomEditor* html_color;
    TCustomEditor* java_color;
    TCustomEditor* perl_color;

    // The other controls of a page, by language.
    ColorPage& Page(Language language);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void connectPage(ColorPage& page);

    // Handlers shared by the three pages (html_listSelectItem, h_bClick,
    // h_cbClick, h_r_tChange, h_r_lExit, h_r_lKeyDown, h_r_lKeyPress and their
    // twins), each told its page.
    void ListSelectItem(ColorPage& page);
    void RadioClick(ColorPage& page);
    void StyleBoxClick(ColorPage& page, std::size_t box);
    void TrackChange(ColorPage& page);
    void NumberExit(ColorPage& page, std::size_t channel);
    void NumberKeyDown(ColorPage& page, std::size_t channel, int key);
    bool NumberKeyPress(ColorPage& page, std::size_t channel, QChar typed);

    std::unique_ptr<THtmlSyn> htmlSyn_;
    std::unique_ptr<TJavaSyn> javaSyn_;
    std::unique_ptr<TPerlSyn> perlSyn_;
    std::array<ColorPage, 3> pages_;
};
