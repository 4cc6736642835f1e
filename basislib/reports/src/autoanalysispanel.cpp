/*
 * Forwards the panel's actions unchanged to the report editor given at construction, which does
 * the work; no method tests the pointer, so the editor must be non-null and outlive these calls.
 */
#include <basislib/autoanalysispanel.h>
#include <basislib/reporteditor.h>

AutoAnalysisPanel::AutoAnalysisPanel(ReportEditor *e) : editor(e) {}

AutoAnalysisPanel::~AutoAnalysisPanel() { editor = nullptr; }

void AutoAnalysisPanel::incSignal(int n) { editor->incSignal(n); }

void AutoAnalysisPanel::deleteCurLine() { editor->deleteCurLine(true, true); }

void AutoAnalysisPanel::insertCutBuff() { editor->insertCutBuff(); }

void AutoAnalysisPanel::removeCurRowEntries() { editor->removeCurRowEntries(); }

void AutoAnalysisPanel::removeCurFileEntries() { editor->removeCurFileEntries(); }

void AutoAnalysisPanel::replaceCurrentEntry() { editor->replaceCurrentEntry(); }
