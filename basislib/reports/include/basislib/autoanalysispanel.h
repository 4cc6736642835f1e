// AutoAnalysisPanel: the base of the panel that an automatic-analysis plug-in
// shows beside the standard screen's report editor. It binds the panel to the
// editor and hands the plug-in the editor's commands that a run needs; the
// screening itself is the plug-in's.
#pragma once
#include <basislib/dataset.h>
#include <tavik/jform.h>

class ReportEditor;

class BASISLIB_API AutoAnalysisPanel : public JForm, public DataSetHandler {
public:
  explicit AutoAnalysisPanel(ReportEditor *editor);
  ~AutoAnalysisPanel() override;
  // Screens the data set's current file with the panel's rules.
  virtual void screenData() = 0;

  ReportEditor *getEditor() const { return editor; }
  void incSignal(int n);
  void deleteCurLine();
  void insertCutBuff();
  void removeCurRowEntries();
  void removeCurFileEntries();
  void replaceCurrentEntry();

protected:
  ReportEditor *editor; // not owned
};
