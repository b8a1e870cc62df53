#include "app/menubar1.h"

std::unique_ptr<fw::MenuBar> MakeMenuBar1() {
    auto bar = std::make_unique<fw::MenuBar>();
    struct Entry {
        const char* menu;
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    bar->AddMenu("FileMenu", "&File");
    bar->AddMenu("EditMenu", "&Edit");
    bar->AddMenu("WindowMenu", "Window");
    bar->AddMenu("SkillsMenu", "Skills");
    static const Entry entries[] = {
        {"FileMenu", "FileNewCharacter", "New Character", "Cmd+N"},
        {"FileMenu", "FileOpenCharacter", "Open Character", "Cmd+O"},
        {"FileMenu", "FileClose", "Close", "Cmd+W"},
        {"FileMenu", "UntitledItem", "-", ""},
        {"FileMenu", "FileSave", "Save", "Cmd+S"},
        {"FileMenu", "FileSaveAs", "Save As...", "Cmd+Option+S"},
        {"FileMenu", "FileSaveAll", "Save All", "Cmd+Shift+S"},
        // Where the platform has no application menu these three stay in the File menu.
        {"FileMenu", "FilePreferences", "Preferences", "Cmd+,"},
        {"FileMenu", "FileAboutTallivar", "About Tallivar...", ""},
        {"FileMenu", "FileQuit", "Quit", "Cmd+Q"},
        {"EditMenu", "EditUndo", "&Undo", "Cmd+Z"},
        {"EditMenu", "UntitledMenu1", "-", ""},
        {"EditMenu", "EditCut", "Cu&t", "Cmd+X"},
        {"EditMenu", "EditCopy", "&Copy", "Cmd+C"},
        {"EditMenu", "EditPaste", "&Paste", "Cmd+V"},
        {"EditMenu", "EditClear", "Clear", ""},
        {"WindowMenu", "WindowSkillWindow", "Skill Window", "Cmd+1"},
        {"WindowMenu", "WindowClassWindow", "Classes", "Cmd+2"},
        {"WindowMenu", "WindowFeatWindow", "Feats", "Cmd+3"},
        {"WindowMenu", "WindowSubSkills", "SubSkills", "Cmd+4"},
        {"WindowMenu", "UntitledMenu0", "-", ""},
        {"SkillsMenu", "SkillsNewSubSkill", "New SubSkill", "Cmd+L"},
        {"SkillsMenu", "SkillsUpdate", "Update", "Cmd+U"},
        {"SkillsMenu", "SkillsAutoUpdate", "Auto Update", "Cmd+Shift+U"},
    };
    for (const Entry& e : entries) {
        bar->AddItem(e.menu, e.name, e.caption, e.shortcut);
        if (QString(e.name) == "UntitledMenu0") {
            // The placeholder of the characters' entries: never enabled.
            bar->AddItem("WindowMenu", "WindowCharItem", "Char Windows", "", false, 0);
        }
    }
    return bar;
}
