/*
 * Builds the application, runs the command line and ties the update check to the dialogs.
 * InitInstance creates the services first, then the main window, then the document manager that
 * receives plain pointers to them; this object owns them, and the destructor takes the main parts
 * down in a fixed order. A file named on the command line is then opened or printed, and the
 * update check starts last, once the window is shown. Its signals reach slots that record the news
 * and open their dialogs from the event loop.
 */
#include "app/zizarir_app.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QTimer>
#include <QStandardPaths>
#include <QTranslator>

#include "app/about_dlg.h"
#include "app/action_table.h"
#include "app/desktop_integration.h"
#include "app/child_frame.h"
#include "app/file_dialog_chooser.h"
#include "app/keyboard_state.h"
#include "app/main_frame.h"
#include "app/message_box_prompt.h"
#include "app/open_progress.h"
#include "app/output_panes.h"
#include "app/placement_store.h"
#include "app/properties_pane.h"
#include "app/qt_french_translator.h"
#include "app/recent_file_list.h"
#include "app/ribbon_bar.h"
#include "app/settings_profile.h"
#include "app/update_check.h"
#include "app/zizarir_doc_manager.h"
#include "common/files.h"
#include "dialogs/dlg_texte_forme_couleur_urbanisme.h"
#include "common/number_helpers.h"
#include "common/trig_tables.h"
#include "sql_rules/sql_names.h"
#include "model/services/document_services.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "dialogs/element_dialogs.h"
#include "view/zizarir_view.h"

// This entry decides whether the network is used: when it is absent, ReadString gives an empty
// text and ShouldStartNetwork refuses.
const QString kServerAddressSection = QStringLiteral("Settings");
const QString kServerAddressEntry = QStringLiteral("ServerAddress");
// The product's web site that the About box links to; without it the box shows no link.
const QString kSiteAddressEntry = QStringLiteral("SiteAddress");

// Switches may stand anywhere; among the other arguments the first is the file and the second the
// printer. The list must therefore not begin with the program's own path. "/pt", a file and a
// printer name give FilePrintTo.
CZizarirApp::CommandLineInfo CZizarirApp::ParseCommandLine(const QStringList& arguments)
{
    CommandLineInfo info;
    QStringList parameters;
    bool print = false, printTo = false;
    for (const QString& argument : arguments) {
        const QString flag = argument.toLower();
        // The slash forms are matched exactly, apart from case. Any other argument starting with a
        // slash is kept as a parameter, as it may be an absolute path.
        if (flag == QStringLiteral("/p") || flag == QStringLiteral("-p"))
            print = true;
        else if (flag == QStringLiteral("/pt") || flag == QStringLiteral("-pt"))
            printTo = true;
        else if (!argument.startsWith(QLatin1Char('-'))) // other switches are the window system's
            parameters.append(argument);
    }
    // Without a file the print switches have no effect and the defaults of CommandLineInfo are
    // returned.
    if (parameters.isEmpty())
        return info;
    info.file = parameters.first();
    info.shell = CommandLineInfo::Shell::FileOpen;
    if (printTo && parameters.size() >= 2) {
        info.shell = CommandLineInfo::Shell::FilePrintTo;
        info.printer = parameters.at(1);
    } else if (print || printTo) {
        // "/pt" without a printer name falls back to plain printing.
        info.shell = CommandLineInfo::Shell::FilePrint;
    }
    return info;
}

// Needs an address and the absence of an entry named NO_CONNEXION in the start folder. Its mere
// existence counts; the content is not read.
bool CZizarirApp::ShouldStartNetwork(const QString& startFolder, const QString& serverAddress)
{
    if (serverAddress.trimmed().isEmpty())
        return false;
    return !QFileInfo::exists(QDir(startFolder).filePath(QStringLiteral("NO_CONNEXION")));
}

QTranslator* CZizarirApp::InstallQtTranslations()
{
    // The interface is French whatever the session's language: Qt's texts, and the numbers,
    // sizes and file types that Qt writes in the program's language.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The application object becomes the parent and owner of the translator, so it must exist
    // before this call.
    auto* translator = new QtFrenchTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // Reached when loading or installing fails. The translator is removed at once instead of
        // staying with its parent until exit.
        delete translator;
        return nullptr;
    }
    return translator;
}

CZizarirApp::CZizarirApp(QObject* parent)
    : QObject(parent)
{
    // QSettings and QStandardPaths derive their locations from these names. Set in the
    // constructor, they are in place before InitInstance reads the profile; changing them would
    // move the settings and the cache folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Zizarir"));
    QCoreApplication::setApplicationName(QStringLiteral("Zizarir"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.1.0"));
    // The drawing code reads its sines and cosines from tables filled once, here.
    SinTable();
    CosTable();
}

// The update check goes first, so that no late answer reaches slots that use the main window.
// reset clears the pointer before it deletes the object, which is why the window activation
// handler in InitInstance can recognise a document manager that is being destroyed by its null
// pointer.
CZizarirApp::~CZizarirApp()
{
    m_pUpdateCheck.reset();
    // The documents go before the panes and the window that show them.
    m_pDocManager.reset();
    m_pOutputPanes.reset();
    m_pMainFrame.reset();
}

// Returns false when the file of the command line could not be opened or was sent to print; the
// final showing of the window and the update check are then skipped.
bool CZizarirApp::InitInstance(const QStringList& arguments, const QString& startFolder)
{
    InitSqlReservedWords();
    InitStartDirectory(startFolder);
    RegisterElementDialogs();

    m_pProfile = std::make_unique<SettingsProfile>();
    m_pPrompt = std::make_unique<MessageBoxPrompt>();
    m_pChooser = std::make_unique<FileDialogChooser>();
    m_pKeyboard = std::make_unique<KeyboardState>();
    m_pPlacements = std::make_unique<PlacementStore>();
    m_pRecentFiles = std::make_unique<RecentFileList>();

    // The windows and dialogs show the picture of the program's desktop entry.
    QApplication::setWindowIcon(DesktopIntegration::WindowIcon());
    m_pMainFrame = std::make_unique<CMainFrame>(m_pProfile.get());
    m_nAppLook = unsigned(m_pMainFrame->AppLook());
    // The prompt and the chooser were created before the main window, so they get their parent
    // here.
    m_pPrompt->SetParent(m_pMainFrame.get());
    m_pChooser->SetParent(m_pMainFrame.get());

    // The structure carries plain pointers. The objects behind them belong to this class or to the
    // main window and must outlive the document manager.
    DocumentServices services;
    services.profile = m_pProfile.get();
    services.prompt = m_pPrompt.get();
    services.files = m_pChooser.get();
    services.keyboard = m_pKeyboard.get();
    m_pDialogs = std::make_unique<CDialogServiceZizarir>(m_pMainFrame.get());
    services.dialogs = m_pDialogs.get();
    m_pOutputPanes = std::make_unique<OutputPanes>(m_pMainFrame->OutputMLD(), m_pMainFrame->OutputSQL());
    services.output = m_pOutputPanes.get();
    services.properties = m_pMainFrame->Properties();
    m_pDocManager = std::make_unique<CZizarirDocManager>(m_pMainFrame.get(), services, m_pPlacements.get(),
                                                         m_pRecentFiles.get());
    // The panes show the tabs of the document whose window is active.
    connect(m_pMainFrame->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // Windows closing while the document manager goes activate others: nothing to show.
        if (!m_pDocManager || !m_pOutputPanes)
            return;
        if (CZizarirDoc* doc = m_pDocManager->DocumentOf(window))
            m_pOutputPanes->ActivateDocument(doc);
    });

    CMFCRibbonBarZizarir* ribbon = m_pMainFrame->RibbonBar();
    // Fills the list once by hand, because the signal connected next reports only later changes.
    ribbon->SetRecentFiles(m_pRecentFiles->Files());
    connect(m_pRecentFiles.get(), &RecentFileList::changed, ribbon,
            [this, ribbon] { ribbon->SetRecentFiles(m_pRecentFiles->Files()); });
    connect(ribbon, &CMFCRibbonBarZizarir::recentFileChosen, this, [this](const QString& path) {
        // A recent file that cannot be read any more leaves the list.
        if (!m_pDocManager->OpenDocumentFile(path))
            m_pRecentFiles->Remove(path);
    });

    // Model files open with this program from the desktop; Ctrl held at start writes the
    // association again.
    DesktopIntegration(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                       QCoreApplication::applicationFilePath())
        .Repair(m_pKeyboard->IsControlDown());

    // The application's own commands: the About box.
    for (const ActionRow& row : ActionTable())
        if (const auto* slot = std::get_if<AppSlot>(&row.handler))
            connect(m_pMainFrame->Action(row.id), &QAction::triggered, this, [this, slot] { (*slot)(*this); });

    const CommandLineInfo info = ParseCommandLine(arguments);
    // The model's windows take their places in the frame as it is shown.
    if (info.shell == CommandLineInfo::Shell::FileOpen) {
        m_pMainFrame->show();
        // The window is on the screen before a large model is read into it.
        ShowPaintedNow(m_pMainFrame.get());
    }
    // A start without a file has no command to process and goes on with no document opened here.
    // For printing, the window has not been shown yet, and the false result leaves before it would
    // be.
    if (info.shell != CommandLineInfo::Shell::FileNew && !ProcessShellCommand(info))
        return false;

    m_pMainFrame->show();
    m_pMainFrame->activateWindow();

    const QString server = m_pProfile->ReadString(kServerAddressSection, kServerAddressEntry);
    m_bNetworkStarted = ShouldStartNetwork(GetStartDirectory(), server);
    if (m_bNetworkStarted) {
        // The number is stored as text. CUpdateCheck compares it with the one in the server's
        // record and skips the download when they are equal.
        const int dismissed = TextToInt(m_pProfile->ReadString(QStringLiteral("ZadivIdidiza"), QStringLiteral("Numero")));
        m_pUpdateCheck = std::make_unique<CUpdateCheck>(server, NewsPictureFolder(), dismissed);
        connect(m_pUpdateCheck.get(), &CUpdateCheck::newVersion, this, &CZizarirApp::OnNewVersion);
        connect(m_pUpdateCheck.get(), &CUpdateCheck::upToDate, this, &CZizarirApp::OnUpToDate);
        connect(m_pUpdateCheck.get(), &CUpdateCheck::newsImage, this, &CZizarirApp::OnNewsImage);
        m_pUpdateCheck->Start();
    }
    return true;
}

// The folder need not exist yet: CUpdateCheck creates it before storing a picture.
QString CZizarirApp::NewsPictureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

void CZizarirApp::OnAppAbout()
{
    // m_bNouvelleVersion must be up to date before the box is built; OnNewVersion and OnUpToDate
    // set it before they schedule this call.
    CAboutDlg dialog(m_bNouvelleVersion, m_pMainFrame.get(),
                     m_pProfile ? m_pProfile->ReadString(kServerAddressSection, kSiteAddressEntry) : QString());
    dialog.exec();
}

void CZizarirApp::OnAboutImage()
{
    // Without an update check in this run, the path is put together from the same folder and name,
    // so a picture stored by an earlier run is still found.
    const QString picture = m_pUpdateCheck ? m_pUpdateCheck->PicturePath()
                                           : QDir(NewsPictureFolder()).filePath(CUpdateCheck::kPictureName);
    ShowNewsPicture(m_strLienImage, picture, m_nNumeroImage, m_pProfile.get(), m_pMainFrame.get());
}

void CZizarirApp::OnNewVersion()
{
    m_bNouvelleVersion = true;
    m_pMainFrame->RibbonBar()->ShowNewVersionButton();
    // Put off to the event loop because the box is modal: opened directly, it would hold
    // CUpdateCheck::OnVersion inside its signal, and the news picture would not be requested until
    // the user closed it.
    QTimer::singleShot(0, this, &CZizarirApp::OnAppAbout);
}

void CZizarirApp::OnUpToDate(int percentage)
{
    m_bNouvelleVersion = false;
    // The draw lies between 1 and 100, so 20 opens the box for the draws 1 to 20, 0 for none and
    // 100 for every one.
    if (percentage >= QRandomGenerator::global()->bounded(100) + 1)
        QTimer::singleShot(0, this, &CZizarirApp::OnAppAbout);
}

void CZizarirApp::OnNewsImage(int number, const QString& link)
{
    // Number and link are kept in members because the delayed call passes no arguments. The delay
    // also lets CUpdateCheck send finished before the picture's window opens.
    m_nNumeroImage = number;
    m_strLienImage = link;
    QTimer::singleShot(0, this, &CZizarirApp::OnAboutImage);
}

// Returns true only for a file opened for editing. Printing gives false even when it succeeds, and
// InitInstance passes that on as its own result.
bool CZizarirApp::ProcessShellCommand(const CommandLineInfo& info)
{
    CZizarirDoc* doc = m_pDocManager->OpenDocumentFile(info.file);
    if (!doc)
        return false;
    if (info.shell == CommandLineInfo::Shell::FileOpen)
        return true;
    // Printing from the command line prints the model on one page and ends the program.
    CChildFrame* frame = m_pDocManager->ActiveFrame();
    const QString printer = info.shell == CommandLineInfo::Shell::FilePrintTo ? info.printer : QString();
    if (frame && !frame->View()->PrintDirect(printer))
        m_pPrompt->ShowMessage(printer.isEmpty() ? QStringLiteral("Aucune imprimante n'est disponible.")
                                                 : QStringLiteral("L'imprimante « %1 » est introuvable.").arg(printer),
                               UserPrompt::Icon::Warning);
    else
        m_bImpressionTerminee = true;
    // Cleared before closing, so that the document is not closed as a changed one in a run that
    // only prints.
    doc->SetModifiedFlag(false);
    m_pDocManager->CloseDocument(doc);
    return false;
}

// Releases nothing itself; the teardown is left to the destructor, where the order matters.
int CZizarirApp::ExitInstance()
{
    return 0;
}
