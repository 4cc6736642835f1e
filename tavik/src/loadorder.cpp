// The toolkit's attribute ids and class-wide timers, built at load in this one
// file so that the ids take 0 to 101 in their fixed order whatever the link
// order of the other files. The other global objects of the library (option
// file, printer, colours, metrics, cursors, classes, fonts, log state) stand
// between them in the library's load order; they draw no ids, so the values
// depend on this file alone. Libraries loaded after the toolkit draw 102 on.
#include <tavik/jarglist.h>
#include <tavik/jcolordlg.h>
#include <tavik/jdialog.h>
#include <tavik/jtimer.h>

// Ids 0 to 15: prompts.
int WA_PROMPT_FW = GetUniqueAttrib();
int WA_STRIP_SPACES = GetUniqueAttrib();
int WA_TEXT_FONT = GetUniqueAttrib();
int WA_TEXT_LEFT_MARGIN = GetUniqueAttrib();
int WA_TEXT_RIGHT_MARGIN = GetUniqueAttrib();
int WA_TEXT_OFFSET = GetUniqueAttrib();
int WA_TEXT_BACKGROUND = GetUniqueAttrib();
int WA_HAS_EDIT = GetUniqueAttrib();
int WA_TEXT_CASE = GetUniqueAttrib();
int WA_ICON_EXTRA = GetUniqueAttrib();
int WA_ICON_STYLE = GetUniqueAttrib();
int WA_SORT = GetUniqueAttrib();
int WA_IS_PASSWORD = GetUniqueAttrib();
int WA_AUTO_HSCROLL = GetUniqueAttrib();
int WA_ALLOWED_CHARS = GetUniqueAttrib();
int WA_UPDATE_ALWAYS = GetUniqueAttrib();

JTimer PromptBaseClassTimer;

// Ids 16 to 29: table window.
int WA_NUM_DISP_ROW = GetUniqueAttrib();
int WA_NUM_DISP_COL = GetUniqueAttrib();
int WA_VERTICAL_SCROLLBAR = GetUniqueAttrib();
int WA_HORIZONTAL_SCROLLBAR = GetUniqueAttrib();
int WA_TABLE_MODE = GetUniqueAttrib();
int WA_COL_ALIGN = GetUniqueAttrib();
int WA_CELL_HEIGHT = GetUniqueAttrib();
int WA_LINE_COLOR = GetUniqueAttrib();
int WA_SHOW_ENTRY = GetUniqueAttrib();
int WA_ENTRY_BASE = GetUniqueAttrib();
int WA_ALLOW_INSERT = GetUniqueAttrib();
int WA_HIGHLIGHT_SELECT = GetUniqueAttrib();
int WA_TITLE_SHADOW_THICK = GetUniqueAttrib();
int WA_TITLE_DOUBLE_CLICKS = GetUniqueAttrib();

JTimer TableWinClassTimer;

// Ids 30 to 46: forms, grids and tabs.
int WA_VERTICAL_MARGIN = GetUniqueAttrib();
int WA_HORIZONTAL_MARGIN = GetUniqueAttrib();
int WA_DRAW_FRAME = GetUniqueAttrib();
int WA_ROW = GetUniqueAttrib();
int WA_COL = GetUniqueAttrib();
int WA_NUM_GRID_ROW = GetUniqueAttrib();
int WA_NUM_GRID_COL = GetUniqueAttrib();
int WA_TOP_MARGIN = GetUniqueAttrib();
int WA_BOTTOM_MARGIN = GetUniqueAttrib();
int WA_OUTER_MARGINS = GetUniqueAttrib();
int WA_ALIGN_RIGHT = GetUniqueAttrib();
int WA_ALLOW_HORZ = GetUniqueAttrib();
int WA_ALLOW_VERT = GetUniqueAttrib();
int WA_OUTER_MARGIN = GetUniqueAttrib();
int WA_INNER_MARGIN = GetUniqueAttrib();
int WA_TAB_NAME = GetUniqueAttrib();
int WA_TAB_RESIZE = GetUniqueAttrib();

// The custom colours shared by every colour dialog and colour prompt.
CustomColorOptions CustColorOpt;

// Ids 47 to 60: edit controls and labels.
int WA_VERT_SCROLL = GetUniqueAttrib();
int WA_HORZ_SCROLL = GetUniqueAttrib();
int WA_NUM_LINE = GetUniqueAttrib();
int WA_NUM_CHAR = GetUniqueAttrib();
int WA_TEXT = GetUniqueAttrib();
int WA_ALIGN_X = GetUniqueAttrib();
int WA_ALIGN_Y = GetUniqueAttrib();
int WA_JUST_X = GetUniqueAttrib();
int WA_MARGIN_WIDTH = GetUniqueAttrib();
int WA_LEFT_MARGIN = GetUniqueAttrib();
int WA_RIGHT_MARGIN = GetUniqueAttrib();
int WA_MARGIN_HEIGHT = GetUniqueAttrib();
int WA_FIELD_WIDTH = GetUniqueAttrib();
int WA_BITMAP_ID = GetUniqueAttrib();

JTimer LabelClassTimer;

// Ids 61 to 65: toggle buttons.
int WA_CHECK_BOX = GetUniqueAttrib();
int WA_LIMIT_MOUSE = GetUniqueAttrib();
int WA_TOGGLE_MASK = GetUniqueAttrib();
int WA_SET_COLOR = GetUniqueAttrib();
int WA_SET_TEXT = GetUniqueAttrib();

// The printer shared by all dialogs and reports.
JPrintDC JDialog::printer;

// Ids 66 to 70: scroll bars, main windows, button bars, message windows.
int WA_ORIENTATION = GetUniqueAttrib();
int WA_MESSAGE_BOX = GetUniqueAttrib();
int WA_BUTTON_BAR = GetUniqueAttrib();
int WA_SIDE_MARGIN = GetUniqueAttrib();
int WA_DEFAULT_SHADOW_STYLE = GetUniqueAttrib();

// (system colours and metrics are read here)

// Ids 71 to 99: every window.
int WA_X = GetUniqueAttrib();
int WA_Y = GetUniqueAttrib();
int WA_WIDTH = GetUniqueAttrib();
int WA_HEIGHT = GetUniqueAttrib();
int WA_CLIENT_WIDTH = GetUniqueAttrib();
int WA_CLIENT_HEIGHT = GetUniqueAttrib();
int WA_IS_MAPPED = GetUniqueAttrib();
int WA_IS_MANAGED = GetUniqueAttrib();
int WA_SHADOW_STYLE = GetUniqueAttrib();
int WA_SHADOW_THICK = GetUniqueAttrib();
int WA_FONT = GetUniqueAttrib();
int WA_BORDERWIDTH = GetUniqueAttrib();
int WA_BACKGROUND = GetUniqueAttrib();
int WA_FOREGROUND = GetUniqueAttrib();
int WA_BORDER_COLOR = GetUniqueAttrib();
int WA_WINDOWS_STYLE = GetUniqueAttrib();
int WA_WINDOWS_EXSTYLE = GetUniqueAttrib();
int WA_RESIZE_BORDER = GetUniqueAttrib();
int WA_CLASS_ATOM = GetUniqueAttrib();
int WA_ADD_WINDOWS_STYLE = GetUniqueAttrib();
int WA_ENABLE_IS_MODIFIED = GetUniqueAttrib();
int WA_ADD_TO_TAB_GROUP = GetUniqueAttrib();
int WA_SHOW_DISABLED = GetUniqueAttrib();
int WA_ENTER_LEAVE_ENABLED = GetUniqueAttrib();
int WA_USE_REGISTRY_POS = GetUniqueAttrib();
int WA_USE_REGISTRY_SIZE = GetUniqueAttrib();
int WA_ERASE_BACKGROUND = GetUniqueAttrib();
int WA_IS_GRIP_WIN = GetUniqueAttrib();
int WA_MODIFIED_ON_CHANGE = GetUniqueAttrib();

// (cursors and the windows' default cursor are loaded here)

// Ids 100 and 101: plots.
int WA_VERT_DIV = GetUniqueAttrib();
int WA_HORZ_DIV = GetUniqueAttrib();

// (window classes here)

JArgList empty_arg_list;

// (stock fonts and the log's state here)

// Built after the class timers and so destroyed before them: a class timer
// still running at unload stops against an already emptied list.
JArray<JTimer *> JTimer::timers;
