#pragma once
// Modeless find and replace dialogs with the fields of the platform's common
// dialogs. They keep their texts and options from one use to the next: Cancel
// only hides them. The owner reads FindText(), ReplaceText() and Options() in
// OnFind and OnReplace.

#include <QDialog>

#include <functional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

enum TFindOption : unsigned {
    frDown = 1u << 0,
    frMatchCase = 1u << 1,
    frWholeWord = 1u << 2,
    frReplace = 1u << 3,    // Replace was pressed
    frReplaceAll = 1u << 4, // Replace All was pressed
    frWrapAround = 1u << 5,
    frRegex = 1u << 6, // the find text is a regular expression
};
using TFindOptions = unsigned;

// What both dialogs have: the find text, the four check boxes and the buttons
// Find Next and Cancel.
class TFindDialogBase : public QDialog {
public:
    QString FindText() const;
    void SetFindText(const QString& text);

    virtual TFindOptions Options() const;
    // Takes frMatchCase, frWholeWord, frWrapAround and frRegex (and frDown
    // where there is a direction).
    virtual void SetOptions(TFindOptions options);

    // Shows the dialog, or brings it to the front when it is shown already,
    // with the find text selected.
    void Execute();
    void CloseDialog();

    std::function<void()> OnFind; // Find Next

protected:
    TFindDialogBase(QWidget* parent, const QString& caption);

    // The dialogs' own controls, each placed after its kind, in the tab order too.
    QLineEdit& AddTextField(const QString& caption);
    void AddOptionGroup(QGroupBox& group);
    // A button pressable only while there is a find text.
    QPushButton& AddButton(const QString& caption);

    virtual void FindNextClicked();

private:
    void updateButtons();

    QGridLayout* fields_;
    QBoxLayout* optionRow_;
    QBoxLayout* buttons_;
    QLineEdit* findText_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wrapAround_ = nullptr;
    QCheckBox* regex_ = nullptr;
    std::vector<QPushButton*> actions_; // Find Next first
};

class TFindDialog : public TFindDialogBase {
public:
    explicit TFindDialog(QWidget* parent);

    TFindOptions Options() const override;
    void SetOptions(TFindOptions options) override;
    void SetDown(bool down);

private:
    QRadioButton* up_;
    QRadioButton* down_;
};

// Replacing always runs forwards, so Options() holds frDown.
class TReplaceDialog : public TFindDialogBase {
public:
    explicit TReplaceDialog(QWidget* parent);

    QString ReplaceText() const;
    void SetReplaceText(const QString& text);

    // Also frReplace or frReplaceAll after Replace or Replace All, neither
    // after Find Next.
    TFindOptions Options() const override;

    std::function<void()> OnReplace; // Replace and Replace All

protected:
    void FindNextClicked() override;

private:
    void replaceClicked(TFindOptions button);

    QLineEdit* replaceText_;
    TFindOptions pressed_ = 0;
};
