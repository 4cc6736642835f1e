// SystemOptions: the project's shared settings "config\system\system.opt"
// (display, printing, history, report editor, remote control), held in the
// global Optn, which the plug-ins, the other programs and the drivers read
// through its getters at the moment of use.
#pragma once
#include <basislib/basislib.h>
#include <basislib/colorscheme.h>
#include <tavik/jexception.h>
#include <tavik/optionfile.h>

// Page margins of printed screen images, in inches; in memory left, top,
// bottom, right, inner (the gap between images), on file left, top, right,
// bottom, inner.
struct BASISLIB_API PrintMargins {
  static int const RECORD_VERSION = 1;
  double left = 0.25;
  double top = 0.25;
  double bottom = 0.25;
  double right = 0.25;
  double inner = 0.1;

  bool operator==(PrintMargins const &o) const {
    return left == o.left && top == o.top && bottom == o.bottom && right == o.right && inner == o.inner;
  }
  void IO(JFile &f);
};

class BASISLIB_API SystemOptions : public OptionFile {
public:
  static int const FILE_VERSION = 5;
  enum { NUM_DSET = 4, MAX_IMAGES_PER_PAGE = 4 };

  // The options dialog's labels in the comments.
  bool autoBalance;            // Auto Balance
  bool autoScaleOn;            // Auto Scale
  bool autoLocate;             // Auto Locate
  bool showBalPoint;           // Show Bal Point
  bool autoLoadSetupOn;        // Auto Load Setup
  bool monitorTlist;           // Monitor Tlist
  bool useTcpController;       // Use TCP/IP Controller
  bool listenOn;               // the remote-control link is open
  int autoSpan;                // Auto Span, percent
  bool gotoFirstSignal;        // Goto First Sig
  bool colorCodeGains;         // Color Code Gains
  bool nextTubeOnRB;           // Next Tube On RB
  double locProximity;         // Loc Proximity, inches
  int textSize;                // Text Size, points
  int stripMargin;             // Strip Chart Margin, points
  int minSamplesPerInch;       // Min Samples Per Inch
  int measBallThickness;       // Meas Ball Thickness, pixels
  int imagesPerPage;           // Images Per Page, 1 to 4
  bool printCursorOn;          // Print Cursor
  bool printBackgroundOn;      // Print Background
  bool printCaptionOn;         // Print Caption
  bool landscapeMode;          // Landscape Mode
  bool autoEject;              // Auto Eject
  PrintMargins margins[MAX_IMAGES_PER_PAGE]; // one set per images-per-page value
  ColorScheme colorSchemes[NUM_DSET];        // one per data set
  bool checkNDDCode;           // Check NDD Code
  int recallExpandNpt;         // Recall Expand Npt; -1 is off
  int bottomRows;              // Bottom Rows
  int dialogRows;              // Dialog Rows
  JString anserCsvName;        // Anser CSV Name
  bool useHistory;             // Use History
  bool checkHistoryOn;         // Check History
  int tableRows;               // Table Rows
  int tableFields;             // Table Fields
  bool showOperType;           // Show Oper Type
  JString analysisTypes[NUM_DSET]; // Analysis Type of data sets 1 to 4

  SystemOptions();

  // Loads the file, then gives each data set its analysis type and colour
  // scheme (also when the file was not read); whether it was read.
  bool loadOptions();

  bool autoLoadSetup() const { return autoLoadSetupOn; }
  bool autoBal() const { return autoBalance; }
  bool autoScale() const { return autoScaleOn; }
  bool isMonitorOn() const { return monitorTlist; }
  int scalePercent() const { return autoSpan; }
  int pointSize() const { return textSize; }
  double locProx() const { return locProximity; }
  bool gotoFirstSig() const { return gotoFirstSignal; }
  int getMinSPI() const { return minSamplesPerInch; }
  int getImagesPerPage() const { return imagesPerPage; }
  bool printCursor() const { return printCursorOn; }
  bool printBackground() const { return printBackgroundOn; }
  bool printCaption() const { return printCaptionOn; }
  bool printLandscape() const { return landscapeMode; }
  bool printAutoEject() const { return autoEject; }
  short getOrientation() const { return landscapeMode ? 2 : 1; }
  bool checkNDD() const { return checkNDDCode; }
  int getExpandNpt() const { return recallExpandNpt; }
  bool checkHistory() const { return checkHistoryOn; }
  int stripChartMargin() const { return stripMargin; }
  // The margins of the set for the current Images Per Page.
  double getLeftMargin() const { return currentMargins().left; }
  double getTopMargin() const { return currentMargins().top; }
  double getRightMargin() const { return currentMargins().right; }
  double getBottomMargin() const { return currentMargins().bottom; }
  double getSpacing() const { return currentMargins().inner; }
  // The operation type data set i (0 to 3) takes: an empty one is "PRI".
  JString getAnalysisType(int dset) const;

  // Reads the fields of any version 1 to 5 into a copy that replaces this
  // object only when the whole file was read; writes version 5.
  void IO(JFile &f, int version) override;

private:
  PrintMargins const &currentMargins() const;
  void ioFields(JFile &f, int version);
  void ioSwitches(JFile &f, int version);
  void ioPrinting(JFile &f);
  void ioHistory(JFile &f, int version);
  void ioTexts(JFile &f, int version);
};

extern BASISLIB_API SystemOptions Optn;
