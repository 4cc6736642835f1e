// Opening the project named on the command line while the library loads, the
// no-project state, and what the programs show about the project.
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <tavik/jcmdarg.h>
#include <tavik/jdesktop.h>
#include <tavik/jfolder.h>
#include <tavik/jsystem.h>

Project Proj BASIS_GLOBAL(BASIS_PROJECT)(true);

namespace {

wchar_t const COMP_FILE_ENDING[] = L"\\config\\system\\project.cmp";
wchar_t const PROJECT_FILE_ENDING[] = L"\\project.evn";

JString ArgText(JCmdArg const &arg) {
  if (arg.value.isNull()) return arg.name;
  return arg.name + JString(L":") + arg.value;
}

JString CutEnd(JString const &text, wchar_t const *ending) {
  return text(0, text.length() - static_cast<int>(wcslen(ending)));
}

} // namespace

// The path candidate of the command line (argument 1 unless it is an option),
// with the endings that name a project's own files cut off; sets the flags.
void Project::takeCommandLine(JString &path) {
  JArray<JCmdArg> args = GetCommandArgs();
  argFile.clear();
  path.clear();
  if (args.getCount() >= 2 && ArgText(args[1]).firstChar() != L'/') {
    argFile = GetLongFileName(ArgText(args[1]));
    path = argFile;
    if (path.endsWith(JString(COMP_FILE_ENDING), false)) {
      path = CutEnd(path, COMP_FILE_ENDING);
      // Without a project beside it the argument is a component file to open.
      if (!FileExists(MakeProjFileName(path))) notProject = true;
    } else if (path.endsWith(JString(PROJECT_FILE_ENDING), false)) {
      path = CutEnd(path, PROJECT_FILE_ENDING);
    } else if (path.endsWith(JString(L".cmp"), false) || path.endsWith(JString(L".rep"), false)) {
      notProject = true;
    }
  }
  for (int i = 0; i < args.getCount(); ++i)
    if (ArgText(args[i]) == L"/E") editMode = true;
}

void Project::init() {
  JString path;
  try {
    takeCommandLine(path);
    // A program given a file opens it itself: no project, no lock.
    if (notProject) return;
    if (path.isNull()) path = SysOpt.getRecentProject(0);
    if (path.isNull() || !loadProject(path)) enterNoProject(path);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1193), "Could not init project.");
  }
}

void Project::enterNoProject(JString const &path) {
  noProject = true;
  notProject = true;
  setProjDir(JString(L"[TOLVARAN_DIR]\\temp"));
  failedPath = path;
  InfoBox("WARNING: No Project Opened\n\n    Please open a valid project\n    or create a new one in QuelAdmin.");
}

bool Project::createDesktopIcon(JWindow *parent, wchar_t const *shortName, wchar_t const *description) {
  if (QuestionBox(parent, MB_YESNO, "Are you sure you wish to create a desktop icon?") != IDYES) return false;
  JString desktop = GetDesktopPath(parent);
  JString name = getProjName();
  JString link;
  link.set("%S\\%U %U %S.lnk", &desktop, shortName, QUELLAFORM_REV, &name);
  JString dir = getProjDir();
  JString arguments;
  arguments.set("\"%S\"", &dir);
  HRESULT result = CreateLink(GetModulePath(), link, description, arguments);
  if (FAILED(result)) {
    JString reason = GetWin32Error(static_cast<DWORD>(result));
    ErrorBox(parent, ERRCODE(2, 1099), "Could not create desktop shortcut!\n%S", &reason);
    return false;
  }
  return true;
}

void ShowProjInfo(JWindow *parent) {
  JString text(L"Project\n");
  text.append("    - Created with:\t%S\n", &Proj.createdRev);
  if (Proj.modifiedRev != Proj.createdRev) text.append("    - Modified with:\t%S\n", &Proj.modifiedRev);
  JString dir = Proj.getProjDir();
  JString site = Proj.siteCode();
  JString comp = Proj.compName();
  text.append("    - Directory:\t\"%S\"\n", &dir);
  text.append("    - Site:     \t%S\n", &site);
  text.append("    - Component:\t%S\n", &comp);
  InfoBox(parent, "%S", &text);
}
