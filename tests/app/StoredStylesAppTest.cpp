// The colour styles in the main window: the stored styles read at start, the
// stored backgrounds documents take (also when the program starts with files),
// and "Set color style" saving them (keeping a copy of each file that was
// refused) or, cancelled, sharing the HTML Space colour.
// The colour dialog is modal: a zero timer acts on it once it is up.

#include "AttributeValues.h"
#include "Colors.h"
#include "DesktopPalette.h"
#include "MainWindowFixture.h"

#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "PerlSyn.h"
#include "SmartListView.h"
#include "Startup.h"
#include "StoredStyles.h"
#include "StyleListCodec.h"
#include "StyleMap.h"
#include "colorf.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

std::vector<Values> valuesOf(const TCustomHighlighter& highlighter)
{
    std::vector<Values> values;
    for (int i = 0; i < highlighter.AttributeCount(); ++i)
        values.push_back(valuesOf(*highlighter.AttributeAt(i)));
    return values;
}

// What each token of `line` is drawn with.
std::vector<Values> drawnWith(TCustomHighlighter& highlighter, const char* line)
{
    std::vector<Values> drawn;
    highlighter.ResetRangeState();
    for (highlighter.BeginLine(line, 0); !highlighter.AtLineEnd(); highlighter.NextToken())
        drawn.push_back(valuesOf(*highlighter.TokenAttributes()));
    return drawn;
}

constexpr const char* kHtmlLine = "<p class=\"x\">Text &amp; more <!-- note -->";
// The conversion error for the text "bad", told where it is stored.
ShownDialog badInteger(const char* file, int row, const char* caption)
{
    return { .kind = Shown::Error, .text = QStringLiteral("%1, row %2 (\"%3\"): 'bad' is not a valid integer value").arg(file).arg(row).arg(caption) };
}

TCustomHighlighter* highlighterOf(const TEditForm& document) { return document.edit_hl->Model().HighLighter(); }

// The class has no meta-object of its own, so findChild would take any dialog.
TColorForm* colorFormOf(const TMainForm& form)
{
    for (QObject* child : form.children())
        if (auto* colors = dynamic_cast<TColorForm*>(child))
            return colors;
    return nullptr;
}

class StoredStylesAppTest : public MainWindowTest {
protected:
    // Each test makes the window after writing the files it reads.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile::remove(settingsFile());
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        QFile::remove(settingsFile());
    }

    // The window's settings folder is `folder`; the current folder moves on.
    void startInFolder()
    {
        inFolder([&] { createForm(); });
        colors = new TColorForm(form.get()); // deleted with the window
        form->SetColorForm(colors);
    }

    // As the program starts in `folder` with `files` on its command line.
    void startProgramInFolder(const QStringList& files)
    {
        inFolder([&] { form = startTintpad(files); });
    }

    // Runs `body` with `folder` as the current folder, which is restored however `body` ends.
    void inFolder(const std::function<void()>& body)
    {
        struct Restore {
            QString folder;
            ~Restore() { QDir::setCurrent(folder); }
        } restore { QDir::currentPath() };
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        body();
    }

    QString styleFile(Language language) const { return pathOf(styleFileName(language)); }

    void writeStyle(Language language, const StyleRows& rows) const
    {
        TSmartListView list;
        list.SetRows(rows);
        list.SaveItems(styleFile(language));
    }

    static StyleRows rowsWith(Language language, int row, int subItem, const std::string& text)
    {
        StyleRows rows = defaultRows(language);
        rows[static_cast<std::size_t>(row)].subItems[static_cast<std::size_t>(subItem)] = text;
        return rows;
    }

    // Runs "Set color style" as its menu item does; `whileShown` runs with the
    // dialog up, then the dialog is closed. False when it never came up.
    bool setColorStyle(
        bool save, const std::function<void()>& whileShown = [] {})
    {
        bool shown = false;
        QTimer timer; // dies with this call, so it never fires in a later test
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, colors, [&] {
            shown = QApplication::activeModalWidget() == colors;
            whileShown();
            save ? colors->accept() : colors->reject();
        });
        timer.start(0);
        form->Setcolorstyle1->trigger();
        return shown;
    }

    TEditForm& newDocument(Language language)
    {
        TEditForm& document = MainWindowTest::newDocument();
        if (language == Language::Java)
            form->java_hlClick();
        return document;
    }

    void writeBytes(Language language, const std::string& bytes) const
    {
        writeFile(styleFileName(language), QByteArray::fromStdString(bytes));
    }

    // The rows the file at `path` holds; none when loading refuses it.
    std::optional<StyleRows> loaded(const QString& path) const
    {
        return decodeStyleList(readBytes(path));
    }

    // The texts of the error boxes shown since the last look.
    std::vector<std::string> newErrors()
    {
        std::vector<std::string> errors;
        for (const ShownDialog& shown : newlyShown())
            if (shown.kind == Shown::Error)
                errors.push_back(shown.text.toStdString());
        return errors;
    }

    TColorForm* colors = nullptr;
};

TEST_F(StoredStylesAppTest, WithoutFilesNothingIsAppliedAndTheListsStayEmpty)
{
    startInFolder();
    EXPECT_TRUE(dialogs.shown().empty());
    for (const LanguageFacts& facts : kLanguages) {
        auto fresh = makeHighlighter(kLanguageNames[static_cast<std::size_t>(facts.language)]);
        setDefaultAttributes(facts.language, *fresh);
        EXPECT_EQ(valuesOf(*form->HighlighterOf(facts.language)), valuesOf(*fresh)) << facts.statusText;
        EXPECT_EQ(form->StoredBackground(facts.language), std::nullopt);
    }
    for (const TSmartListView* list : { form->html_l, form->java_l, form->perl_l }) {
        EXPECT_EQ(list->RowCount(), 0);
        EXPECT_FALSE(list->isVisible());
    }
}

TEST_F(StoredStylesAppTest, StoredStylesReachTheHighlightersAndNewDocuments)
{
    writeStyle(Language::Html, rowsWith(Language::Html, 0, 4, "4444"));
    writeStyle(Language::Java, rowsWith(Language::Java, 1, 5, "123"));
    startInFolder();

    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(form->html_l->Rows(), rowsWith(Language::Html, 0, 4, "4444"));
    EXPECT_EQ(dynamic_cast<TJavaSyn&>(*form->java_syn).KeyAttri().Foreground(), 123);
    EXPECT_EQ(form->perl_l->RowCount(), 0);
    EXPECT_EQ(newDocument(Language::Html).edit_hl->Color(), 4444);
}

class StoredBackgroundsTest : public StoredStylesAppTest {
protected:
    // A stored document background of its own for each language.
    void SetUp() override
    {
        StoredStylesAppTest::SetUp();
        for (const auto& [language, background] : kBackgrounds)
            writeStyle(language, rowsWith(language, 0, 4, std::to_string(background)));
        startInFolder();
    }

    TEditForm& open(const QString& name, int filterIndex)
    {
        dialogs.answerFiles({ writeFile(name, "") }, filterIndex);
        form->Open1->trigger();
        return *form->ActiveDocument();
    }

    static constexpr std::array<std::pair<Language, TColor>, 3> kBackgrounds = { { { Language::Html, 1111 }, { Language::Java, 2222 }, { Language::Perl, 3333 } } };
};

// A document takes the background of the language it opens as; one that opens
// as no language keeps the editor's own.
TEST_F(StoredBackgroundsTest, OpenGivesTheBackgroundOfTheLanguageApplied)
{
    struct Case {
        const char* name;
        int filterIndex;
        Language language;
        TColor background;
    };
    const Case cases[] = {
        { "page.html", TMainForm::kAllFormats, Language::Html, 1111 },
        { "page.HTM", TMainForm::kAllFormats, Language::Html, clWindow }, // no extension matches: nothing applied
        { "Main.java", TMainForm::kAllFormats, Language::Java, 2222 },
        { "run.cgi", TMainForm::kAllFormats, Language::Perl, 3333 },
        { "lib.pm", 1, Language::Html, 1111 },
        { "notes.txt", 2, Language::Java, 2222 },
        { "todo.txt", 5, Language::Html, clWindow },
    };
    for (const Case& c : cases) {
        const TEditForm& document = open(c.name, c.filterIndex);
        EXPECT_EQ(document.edit_hl->Color(), c.background) << c.name << " with filter " << c.filterIndex;
        EXPECT_EQ(highlighterOf(document), form->HighlighterOf(c.language)) << c.name << " with filter " << c.filterIndex;
    }
    EXPECT_EQ(newDocument(Language::Html).edit_hl->Color(), 1111);
    EXPECT_TRUE(newErrors().empty());
}

// A file that cannot be read keeps its window, coloured as its language is.
TEST_F(StoredBackgroundsTest, AnUnreadableFilesWindowTakesItsLanguagesBackground)
{
    const QString folderNamedAsJava = writeFile("Main.java", "");
    ASSERT_TRUE(QFile::remove(folderNamedAsJava) && QDir().mkdir(folderNamedAsJava));
    dialogs.answerFiles({ folderNamedAsJava }, TMainForm::kAllFormats);
    form->Open1->trigger();

    ASSERT_EQ(newErrors().size(), 1u);
    const TEditForm& document = *form->ActiveDocument();
    EXPECT_EQ(document.edit_hl->Color(), 2222);
    EXPECT_EQ(highlighterOf(document), form->java_syn);
}

// The background stays with the document; only the colouring follows the switch.
TEST_F(StoredBackgroundsTest, ALanguageSwitchKeepsTheDocumentsBackground)
{
    const TEditForm& java = open("Main.java", TMainForm::kAllFormats);
    form->perl_hl->trigger();
    EXPECT_EQ(highlighterOf(java), form->perl_syn);
    EXPECT_EQ(java.edit_hl->Color(), 2222);

    const TEditForm& html = open("page.html", TMainForm::kAllFormats);
    form->java_hl->trigger();
    EXPECT_EQ(highlighterOf(html), form->java_syn);
    EXPECT_EQ(html.edit_hl->Color(), 1111);
}

TEST_F(StoredStylesAppTest, ABadColourAtStartEndsTheStartWorkThere)
{
    StyleRows html = rowsWith(Language::Html, 1, 5, "77");
    html[2].subItems[4] = "bad";
    writeStyle(Language::Html, html);
    writeStyle(Language::Java, rowsWith(Language::Java, 1, 5, "123"));
    writeStyle(Language::Perl, defaultRows(Language::Perl));
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue("WindowState", "Normal");
        settings.setValue("Left", "30");
    }
    startInFolder();

    EXPECT_EQ(newlyShown(), std::vector { badInteger("htmlcr.cfg", 3, "Identifier") });
    auto& htmlSyn = dynamic_cast<THtmlSyn&>(*form->html_syn);
    EXPECT_EQ(htmlSyn.KeyAttri().Foreground(), 77) << "rows before the bad one are applied";
    EXPECT_EQ(htmlSyn.IdentifierAttri().Background(), clWindow);
    EXPECT_EQ(dynamic_cast<TJavaSyn&>(*form->java_syn).KeyAttri().Foreground(), clBlue);
    EXPECT_EQ(form->java_l->RowCount(), 0);
    EXPECT_EQ(form->perl_l->RowCount(), 0);
    EXPECT_EQ(form->x(), 192) << "the placement is not read";
}

// The desktop starts the program with the file to open: an error there is
// shown like any command's, and the program goes on.
TEST_F(StoredStylesAppTest, ABadStoredBackgroundAtAStartWithAFileIsShownAndTheProgramGoesOn)
{
    writeStyle(Language::Html, rowsWith(Language::Html, 0, 4, "bad"));
    const QString page = writeFile("page.html", "<p>text</p>");

    startProgramInFolder({ page });

    EXPECT_EQ(newlyShown(), std::vector { badInteger("htmlcr.cfg", 1, "BackGround window") });
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(form->Documents().size(), 1u);
    EXPECT_EQ(form->Documents()[0]->Caption(), page);
    EXPECT_EQ(textOf(*form->Documents()[0]), "<p>text</p>");
}

// Another writer's row 0 may end before the background: there is then no
// stored background, and no command fails on it.
TEST_F(StoredStylesAppTest, ARowZeroWithoutBackgroundFailsNoCommand)
{
    const std::vector<std::pair<Language, std::size_t>> shortened = { { Language::Html, 4 }, { Language::Java, 0 }, { Language::Perl, 2 } };
    for (const auto& [language, subItems] : shortened) {
        StyleRows rows = defaultRows(language);
        rows[0].subItems.resize(subItems);
        writeStyle(language, rows);
    }
    const QString page = writeFile("page.html", "<p>");

    startProgramInFolder({ page });
    EXPECT_EQ(newErrors(), std::vector<std::string>()) << "the start with a file";
    colors = colorFormOf(*form);
    ASSERT_NE(colors, nullptr);
    form->New1->trigger();
    EXPECT_EQ(newErrors(), std::vector<std::string>()) << "New";
    dialogs.answerFiles({ writeFile("Main.java", "class Main {}"), writeFile("run.pl", "print 1;") }, TMainForm::kAllFormats);
    form->Open1->trigger();
    EXPECT_EQ(newErrors(), std::vector<std::string>()) << "Open";
    const std::vector<TEditForm*> documents = form->Documents();
    ASSERT_EQ(documents.size(), 4u);
    const std::vector<Language> languages = { Language::Html, Language::Html, Language::Java, Language::Perl };
    for (std::size_t i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(documents[i]->edit_hl->Color(), clWindow) << i;
        EXPECT_EQ(highlighterOf(*documents[i]), form->HighlighterOf(languages[i])) << i;
    }

    const TColor sampleBackground = colors->html_color->Color();
    EXPECT_TRUE(setColorStyle(false, [&] {
        EXPECT_EQ(colors->html_list->SubItem(0, 4), "");
        EXPECT_EQ(colors->html_color->Color(), sampleBackground);
    }));
    EXPECT_EQ(newErrors(), std::vector<std::string>()) << "Set color style";
}

TEST_F(StoredStylesAppTest, TheDialogShowsWhatIsStoredAndKeepsItsOwnElse)
{
    startInFolder();
    StyleRows html = rowsWith(Language::Html, 1, 5, "123");
    html[0].subItems[4] = "4444";
    writeStyle(Language::Html, html);
    writeStyle(Language::Perl, rowsWith(Language::Perl, 0, 4, "5555"));
    const StyleRows java = colors->java_list->Rows();

    ASSERT_TRUE(setColorStyle(false, [&] {
        EXPECT_EQ(colors->html_list->Rows(), html);
        EXPECT_EQ(colors->h_c->KeyAttri().Foreground(), 123);
        EXPECT_EQ(colors->html_color->Color(), 4444);
        EXPECT_EQ(colors->perl_color->Color(), 5555);
        EXPECT_EQ(colors->java_list->Rows(), java);
    }));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StoredStylesAppTest, ABadStoredColourStopsTheCommandBeforeTheDialog)
{
    startInFolder();
    writeStyle(Language::Java, rowsWith(Language::Java, 3, 5, "bad"));

    EXPECT_FALSE(setColorStyle(true));
    EXPECT_EQ(newlyShown(), std::vector { badInteger("javacr.cfg", 4, "Number") });
}

TEST_F(StoredStylesAppTest, SaveWritesTheSettingsFolderAndHandsOverTheHighlighters)
{
    startInFolder();
    TEditForm& html = newDocument(Language::Html);
    TEditForm& java = newDocument(Language::Java);
    TCustomHighlighter* ownPerl = form->perl_syn;

    ASSERT_TRUE(setColorStyle(true));

    const std::vector<std::pair<Language, TSmartListView*>> lists = { { Language::Html, colors->html_list },
        { Language::Java, colors->java_list }, { Language::Perl, colors->perl_list } };
    for (const auto& [language, list] : lists) {
        TSmartListView written;
        written.LoadItems(styleFile(language));
        EXPECT_EQ(written.Rows(), list->Rows());
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(styleFileName(language)))) << "not the current folder";
    }
    EXPECT_EQ(form->html_syn, colors->h_c);
    EXPECT_EQ(form->java_syn, colors->j_c);
    EXPECT_EQ(form->perl_syn, colors->p_c);
    EXPECT_NE(form->perl_syn, ownPerl);
    EXPECT_EQ(highlighterOf(html), colors->h_c);
    EXPECT_EQ(highlighterOf(java), colors->j_c);
    EXPECT_EQ(panelTexts(java)[2], "Java Syntax style");

    const std::string bytes = readBytes(styleFile(Language::Html));
    ASSERT_TRUE(setColorStyle(true));
    EXPECT_EQ(readBytes(styleFile(Language::Html)), bytes);
    EXPECT_EQ(highlighterOf(html), colors->h_c);
    EXPECT_EQ(highlighterOf(java), colors->j_c);
    EXPECT_TRUE(dialogs.shown().empty());
}

// A stored file the dialog cannot take leaves the dialog's rows as they were,
// so that a later "Save settings" writes them, not an empty list.
TEST_F(StoredStylesAppTest, AFileTheDialogCannotTakeKeepsItsRows)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> spoil;
        const char* error; // how the error box starts
        bool dialogShown;
    };
    const Case cases[] = {
        { "no style list", [&](const QString&) { writeFile("javacr.cfg", QByteArray("Zelko\x05\x00", 7)); },
            "\"javacr.cfg\" is not a ListView file!", true },
        // Its first page cannot be read, even by root.
        { "unreadable", [](const QString& path) { QFile::link("/proc/self/mem", path); }, "Cannot open file ", false },
    };
    startInFolder();
    for (const Case& c : cases) {
        colors->java_list->SetSubItem(1, 5, std::to_string(&c - cases)); // rows of the user's
        const StyleRows java = colors->java_list->Rows();
        c.spoil(styleFile(Language::Java));

        EXPECT_EQ(setColorStyle(false, [&] { EXPECT_EQ(colors->java_list->Rows(), java) << c.name; }), c.dialogShown) << c.name;
        const std::vector<std::string> errors = newErrors();
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_TRUE(errors[0].starts_with(c.error)) << errors[0];
        EXPECT_EQ(colors->java_list->Rows(), java) << c.name;

        ASSERT_TRUE(QFile::remove(styleFile(Language::Java)));
        ASSERT_TRUE(setColorStyle(true));
        TSmartListView written;
        written.LoadItems(styleFile(Language::Java));
        EXPECT_EQ(written.Rows(), java) << c.name;
        ASSERT_TRUE(QFile::remove(styleFile(Language::Java)));
    }
}

// A file that cannot be written ends the saving: the later files and the
// hand-over do not happen.
TEST_F(StoredStylesAppTest, AFailedSaveStopsAtTheFileThatFailed)
{
    startInFolder();
    TEditForm& html = newDocument(Language::Html);
    TCustomHighlighter* own = form->html_syn;
    ASSERT_TRUE(QDir(folder.path()).mkdir(styleFileName(Language::Java)));

    ASSERT_TRUE(setColorStyle(true));

    const std::vector<ShownDialog> shown = newlyShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Shown::Error);
    EXPECT_TRUE(shown[0].text.startsWith("Cannot create file")) << shown[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(styleFile(Language::Html)));
    EXPECT_FALSE(QFile::exists(styleFile(Language::Perl)));
    EXPECT_EQ(form->html_syn, own);
    EXPECT_EQ(highlighterOf(html), own);
}

// Other programs' files, and files cut short, are refused when read; "Save
// settings" keeps each as NAME.bak before it writes over it, and tells of all
// the copies in one box.
TEST_F(StoredStylesAppTest, SaveKeepsEveryRefusedFileAsACopyAndSaysSoOnce)
{
    const std::array<std::pair<Language, std::string>, 3> refused = { {
        { Language::Html, "[colors]\nbackground=white\nforeground=navy\nbold=yes\nsize=10\n" },
        { Language::Java, encodeStyleList(defaultRows(Language::Java)).substr(0, 200) },
        { Language::Perl, "ZELKO" + encodeStyleList(defaultRows(Language::Perl)).substr(5) },
    } };
    for (const auto& [language, bytes] : refused)
        writeBytes(language, bytes);
    startInFolder();
    EXPECT_EQ(newErrors().size(), 3u) << "each refused at start";

    ASSERT_TRUE(setColorStyle(true));

    const std::vector<ShownDialog> shown = newlyShown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3],
        (ShownDialog { .kind = Shown::Message,
            .text = "htmlcr.cfg could not be read; the old file is kept as htmlcr.cfg.bak.\n"
                    "javacr.cfg could not be read; the old file is kept as javacr.cfg.bak.\n"
                    "perlcr.cfg could not be read; the old file is kept as perlcr.cfg.bak." }));
    for (const auto& [language, bytes] : refused) {
        EXPECT_EQ(readBytes(styleFile(language) + ".bak"), bytes) << styleFileName(language).toStdString();
        EXPECT_EQ(loaded(styleFile(language)), defaultRows(language)) << styleFileName(language).toStdString();
    }
    EXPECT_EQ(form->html_syn, colors->h_c);
}

// The copy is made only of a refused file with bytes in it, and then replaces an older copy.
TEST_F(StoredStylesAppTest, OnlyARefusedFileReplacesAnOlderCopy)
{
    writeStyle(Language::Html, defaultRows(Language::Html));
    writeFile("htmlcr.cfg.bak", "an older copy");
    writeBytes(Language::Java, ""); // refused, but holds nothing to keep
    startInFolder();
    newlyShown();

    ASSERT_TRUE(setColorStyle(true));
    EXPECT_EQ(newlyShown(), (std::vector<ShownDialog> { { .kind = Shown::Error, .text = "\"javacr.cfg\" is not a ListView file!", .caption = "I/O Error" } }));
    EXPECT_EQ(readBytes(styleFile(Language::Html) + ".bak"), "an older copy");
    EXPECT_FALSE(QFile::exists(styleFile(Language::Java) + ".bak"));
    EXPECT_FALSE(QFile::exists(styleFile(Language::Perl) + ".bak"));

    writeBytes(Language::Html, "a newer refused file");
    ASSERT_TRUE(setColorStyle(true));
    EXPECT_EQ(newlyShown().back().text, "htmlcr.cfg could not be read; the old file is kept as htmlcr.cfg.bak.");
    EXPECT_EQ(readBytes(styleFile(Language::Html) + ".bak"), "a newer refused file");
}

// A refused file whose copy cannot be made is left as it is, and the saving
// ends there as at a file that cannot be written: the copies made before it
// are told, and the later files and the hand-over do not happen.
TEST_F(StoredStylesAppTest, ACopyThatCannotBeMadeStopsTheSaveAtThatFile)
{
    writeBytes(Language::Html, "html of another program");
    writeBytes(Language::Java, "java of another program");
    ASSERT_TRUE(QDir(folder.path()).mkdir("javacr.cfg.bak"));
    startInFolder();
    TEditForm& html = newDocument(Language::Html);
    TCustomHighlighter* own = form->html_syn;
    newlyShown();

    ASSERT_TRUE(setColorStyle(true));

    const std::vector<ShownDialog> shown = newlyShown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2], (ShownDialog { .kind = Shown::Message, .text = "htmlcr.cfg could not be read; the old file is kept as htmlcr.cfg.bak." }));
    EXPECT_EQ(shown[3],
        (ShownDialog { .kind = Shown::Error,
            .text = "javacr.cfg could not be read and is left as it is, as no copy of it could be kept: Cannot create file "
                + styleFile(Language::Java) + ".bak. " + std::strerror(EISDIR) }));
    EXPECT_EQ(loaded(styleFile(Language::Html)), defaultRows(Language::Html));
    EXPECT_EQ(readBytes(styleFile(Language::Java)), "java of another program");
    EXPECT_FALSE(QFile::exists(styleFile(Language::Perl)));
    EXPECT_EQ(form->html_syn, own);
    EXPECT_EQ(highlighterOf(html), own);
}

TEST_F(StoredStylesAppTest, CancelHandsTheDialogsSpaceColourToHtmlDocuments)
{
    startInFolder();
    TEditForm& html = newDocument(Language::Html);
    TCustomHighlighter* own = form->html_syn;

    ASSERT_TRUE(setColorStyle(false, [&] { colors->h_c->SpaceAttri().SetBackground(255); }));

    for (Language language : { Language::Html, Language::Java, Language::Perl })
        EXPECT_FALSE(QFile::exists(styleFile(language)));
    EXPECT_EQ(form->html_syn, own);
    EXPECT_EQ(highlighterOf(html), own);
    own->ResetRangeState();
    own->BeginLine("<p class>", 0);
    own->NextToken();
    own->NextToken();
    ASSERT_EQ(own->TokenText(), " ");
    EXPECT_EQ(own->TokenAttributes(), &colors->h_c->SpaceAttri());
    EXPECT_EQ(own->TokenAttributes()->Background(), 255);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StoredStylesAppTest, CancelLeavesTheOtherRowsToTheDialog)
{
    startInFolder();
    TEditForm& html = newDocument(Language::Html);
    TEditForm& java = newDocument(Language::Java);
    const std::vector<Values> drawn = drawnWith(*highlighterOf(html), kHtmlLine);
    const std::vector<Values> javaValues = valuesOf(*highlighterOf(java));

    ASSERT_TRUE(setColorStyle(false, [&] {
        colors->h_c->KeyAttri().SetForeground(1);
        colors->h_c->TextAttri().SetStyle({ fsUnderline });
        colors->j_c->KeyAttri().SetForeground(1);
    }));

    EXPECT_EQ(drawnWith(*highlighterOf(html), kHtmlLine), drawn);
    EXPECT_EQ(valuesOf(*highlighterOf(java)), javaValues);
}

// What a document and the dialog's sample show on light and dark desktops: the
// default styles keep their light look on a dark one, also after the dialog has
// put its row 0 into the sample; a stored style follows the desktop.
TEST_F(StoredStylesAppTest, OnADarkDesktopOnlyTheDefaultStylesKeepTheirLightLook)
{
    const auto expectShown = [](const TCustomEditor& editor, const QPalette& palette, const std::string& name) {
        for (const QPalette::ColorRole role : { QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::Window })
            EXPECT_EQ(editor.ShownPalette().color(role).rgb(), palette.color(role).rgb()) << name << ", role " << role;
    };
    for (const DesktopCase& c : desktopCases()) {
        QFile::remove(styleFile(Language::Html));
        if (c.stored)
            writeStyle(Language::Html, defaultRows(Language::Html));
        const DesktopPalette desktop(c.desktop);
        startInFolder();
        expectShown(*newDocument(Language::Html).edit_hl, c.shown, std::string(c.name) + ", document");
        ASSERT_TRUE(setColorStyle(false, [&] { expectShown(*colors->html_color, c.shown, std::string(c.name) + ", sample"); }));
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
