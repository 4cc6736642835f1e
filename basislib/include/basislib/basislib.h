// Export macro of the analysis library, and the order in which it builds its
// process-wide objects while it is loaded.
#pragma once
#include <tavik/tavik.h>

#ifdef BASISLIB_BUILD
#define BASISLIB_API __declspec(dllexport)
#else
#define BASISLIB_API __declspec(dllimport)
#endif

// The library's global objects are built in this order while the library loads,
// before any program that imports it starts, and destroyed in the reverse order
// when it unloads. Later objects rely on earlier ones (registries exist before
// their members register, the suite settings before the project, the project
// before the options that fall back on it), so every global of the library
// names its step with BASIS_GLOBAL. Objects without a class (attribute ids,
// message numbers) are set by a BasisInitStep of the step.
enum BasisGlobalStep {
  BASIS_CURVE_TYPES = 1,        // CurveType::curve_type
  BASIS_TEST_OPTIONS,           // TestOpt
  BASIS_TOLVARAN_MESSAGE,       // TOLVARAN_MESSAGE
  BASIS_ACQ_ATTRIBUTES,         // WA_RPC_SOURCE, WA_TESTER_TYPE, WA_PUSHER_TYPE
  BASIS_PLAN_FILE_TYPE,         // InspPlan::file_type
  BASIS_RPC_OPTIONS,            // RpcOpt
  BASIS_DEFECT_OPTIONS,         // DefectOpt
  BASIS_DEFECT_LIST,            // DefLst
  BASIS_REPORT_FILE_TYPE,       // Report::file_type
  BASIS_REPORT_HANDLERS,        // ReportHandler::handler_list
  BASIS_VIEW_ATTRIBUTES,        // WA_USE_EXP_CHARTS ... WA_ALLOW_DSET_CHANGE
  BASIS_AUTOLOC_FILE_TYPE,      // "AutoLocate Param 5.0"
  BASIS_LANDMARK_OPTIONS,       // LandOpt
  BASIS_ACCESSORS,              // DataAccessor::acc
  BASIS_CHAN_TYPES,             // ChanType::chan_type
  BASIS_DATASET_OPTIONS,        // DataSetOpt
  BASIS_DATASET_HANDLERS,       // DataSetHandler::handler_list
  BASIS_LAYOUT_LIST,            // Lay
  BASIS_SYSTEM_OPTIONS,         // Optn
  BASIS_LOGON_OPTIONS,          // LogonOpt
  BASIS_REPORT_EXPORT_DIR,      // ReportDlg::export_dir
  BASIS_EDITOR_ATTRIBUTES,      // WA_USE_EDIT_CONTROLS, WA_READ_ONLY, WA_PARENT_DLG, WA_IMPORT_MODE
  BASIS_EDITOR_COLUMN_WIDTH,    // ReportEditor::LINE_COL_WIDTH
  BASIS_EDITOR_CUT_BUFFER,      // ReportEditor::cut_buff
  BASIS_REPORT_MACROS,          // RptMac
  BASIS_DATA_LINKERS,           // the fourteen data linkers, Anser first, the native linker last
  BASIS_RPC_MEAS_ATTRIBUTE,     // WA_MAKE_RPC_MEAS
  BASIS_TRIGGERS,               // Trig
  BASIS_LAYOUT_TYPES,           // LayoutType::layout_type
  BASIS_SUITE_SETTINGS,         // SysOpt
  BASIS_PROJECT,                // Proj
  BASIS_LOOKUP_LISTS,           // ProbeLst ... MatLst
  BASIS_SUMMARY_FILE_TYPE,      // "Tolvaran Summary"
  BASIS_HISTORY_OPTIONS,        // HistOpt
  BASIS_HISTORY,                // Hist
  BASIS_MEAS_TYPE_REGISTRY,     // DataSet::meas_type
  BASIS_MEAS_TYPES,             // the eleven measurement types, Vpp first
  BASIS_COMPARE_OPTIONS,        // CompOpt
  BASIS_COMPARE_REPORT,         // CompRept
};

// Within a step, objects of one source file keep their order of definition;
// steps that hold several objects keep them in one file.
#define BASIS_GLOBAL(step) __attribute__((init_priority(1000 + 10 * (step))))

// Runs a routine at the given step of the library's load, for globals that are
// not objects of a class:  static BasisInitStep s BASIS_GLOBAL(step)([] { ... });
struct BasisInitStep {
  explicit BasisInitStep(void (*routine)()) { routine(); }
};
