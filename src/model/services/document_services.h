#pragma once
// The services a document reaches the user interface through, handed to it by its owner
// (the application, or a test). Any of them may be absent: a document without a prompt
// simply asks nothing.
class DialogService;
class FileChooser;
class GenerationLauncher;
class KeyboardModifiers;
class OutputSink;
class ProfileService;
class SettingsEditor;
class RecentFiles;
struct ToolChoice;
class UserPrompt;
class WindowPlacementStore;

struct DocumentServices {
    ProfileService* profile = nullptr;
    UserPrompt* prompt = nullptr;
    FileChooser* files = nullptr;
    WindowPlacementStore* placements = nullptr;
    GenerationLauncher* generation = nullptr;
    OutputSink* output = nullptr;
    KeyboardModifiers* keyboard = nullptr;
    SettingsEditor* properties = nullptr;
    RecentFiles* recentFiles = nullptr;
    DialogService* dialogs = nullptr;
    // The tool every model's windows share; a document without one keeps its own.
    ToolChoice* tools = nullptr;
};
