#pragma once
// The application object over the running QApplication: the start-up in its fixed order
// (reserved words, start folder, profile, recent files, document manager, main window,
// command line, first display, network), the state the main window and the About boxes
// share, and the shutdown.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CDialogServiceZizarir;
class QTranslator;
class CMainFrame;
class CUpdateCheck;
class CZizarirDocManager;
class FileDialogChooser;
class KeyboardState;
class MessageBoxPrompt;
class OutputPanes;
class PlacementStore;
class RecentFileList;
class SettingsProfile;

class CZizarirApp : public QObject {
    Q_OBJECT
public:
    // What the command line asks: nothing (a plain start), open a file, print it, or
    // print it on a named printer.
    struct CommandLineInfo {
        enum class Shell { FileNew, FileOpen, FilePrint, FilePrintTo };
        Shell shell = Shell::FileNew;
        QString file;
        QString printer;
    };
    static CommandLineInfo ParseCommandLine(const QStringList& arguments);

    // The network part runs only with a server address configured and no file or folder
    // "NO_CONNEXION" in the start folder.
    static bool ShouldStartNetwork(const QString& startFolder, const QString& serverAddress);

    // Qt's own texts (file chooser, print and font dialogs, standard buttons, the docks'
    // buttons) in French, from the catalogues of the Qt installation and the few texts they
    // lack; the default locale becomes French. The translator belongs to the running
    // application; nullptr when no catalogue is found.
    static QTranslator* InstallQtTranslations();

    explicit CZizarirApp(QObject* parent = nullptr);
    ~CZizarirApp() override;

    // The whole start-up; false ends the program (the reason has been shown). `arguments`
    // excludes the program's name. `startFolder` overrides the current folder (tests).
    bool InitInstance(const QStringList& arguments, const QString& startFolder = QString());
    int ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CZizarirDocManager* DocManager() const { return m_pDocManager.get(); }
    RecentFileList* RecentFiles() const { return m_pRecentFiles.get(); }
    OutputPanes* Panes() const { return m_pOutputPanes.get(); }
    bool NetworkStarted() const { return m_bNetworkStarted; }
    CUpdateCheck* UpdateCheck() const { return m_pUpdateCheck.get(); }

    // The About box, with the picture of a newer version when one is known.
    void OnAppAbout();
    // The news picture box; "Ne plus afficher" dismisses the picture for good.
    void OnAboutImage();
    // What the update check reports: a newer version (the blinking button, then the About
    // box), an up-to-date program (the About box, by a chance of `percentage` in 100), a
    // news picture (its box).
    void OnNewVersion();
    void OnUpToDate(int percentage);
    void OnNewsImage(int number, const QString& link);
    // Where the news picture is kept.
    static QString NewsPictureFolder();
    // The command line asked for a print, which was made: the program ends without error.
    bool PrintedFromCommandLine() const { return m_bImpressionTerminee; }

    // Shared with the main window and the About boxes.
    unsigned m_nAppLook = 0;
    bool m_bHiColorIcons = true;
    bool m_bNouvelleVersion = false;
    int m_nNumeroImage = 1;
    QString m_strLienImage;

private:
    bool ProcessShellCommand(const CommandLineInfo& info);

    std::unique_ptr<SettingsProfile> m_pProfile;
    std::unique_ptr<MessageBoxPrompt> m_pPrompt;
    std::unique_ptr<FileDialogChooser> m_pChooser;
    std::unique_ptr<CDialogServiceZizarir> m_pDialogs;
    std::unique_ptr<KeyboardState> m_pKeyboard;
    std::unique_ptr<PlacementStore> m_pPlacements;
    std::unique_ptr<RecentFileList> m_pRecentFiles;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<OutputPanes> m_pOutputPanes;
    std::unique_ptr<CZizarirDocManager> m_pDocManager;
    std::unique_ptr<CUpdateCheck> m_pUpdateCheck;
    bool m_bNetworkStarted = false;
    bool m_bImpressionTerminee = false;
};

// The profile entry of the update server's address ("Settings", "ServerAddress"); empty
// means no network.
extern const QString kServerAddressSection;
extern const QString kServerAddressEntry;
