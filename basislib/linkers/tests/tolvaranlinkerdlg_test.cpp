// What the native linker's viewer shows and prints, without a window: the
// value of every field, the channel table's cells, the printed listing's
// lines and where the listing places them.
#include <basislib/tolvaranlinkerdlg.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <testsupport/boxes.h>

namespace {

std::string Text(JString const &s) { return Narrow(static_cast<wchar_t const *>(s)); }

// Nearly every text and number is different, so a viewer field that reads the wrong member shows
// up as a wrong value. Some members are filled on purpose although they must stay hidden, such as
// the second standard while num_std is 1.
TolvaranHeader FilledHeader() {
  TolvaranHeader h;
  h.site.owner_name = L"Demo Power";
  h.site.site_code = L"DMO";
  h.site.unit_number = 2;
  h.site.comp_name = L"SG-A";
  h.outage_name = L"2024 SPRING";
  h.outage_date = 1712059200L; // noon: the same day in any zone within eleven hours
  h.cal_num = 17;
  h.disk = 3;
  h.disk_letter = 1;
  h.leg = 1;
  h.oper[0].id = L"aa1";
  h.oper[0].level = L"III";
  h.oper[1].level = L"II"; // no id: no level shown
  h.num_std = 1;
  h.std[0].type = L"ASME";
  h.std[0].serial = L"S-12";
  h.std[1].type = L"EXTRA";
  h.probe.model = L"DEMO-720";
  h.probe.vendor = L"ACME";
  h.probe.ext_type = L"FLEX";
  h.probe.ext_vendor = L"ACME2";
  h.probe.size = 720;
  h.probe.serial = L"P-42";
  h.probe.shaft_length = 60;
  h.probe.shaft_serial = L"SH-1";
  h.probe.ext_length = 100;
  h.probe.ref_serial = L"R-1";
  h.probe.slip_serial = L"SL-1";
  h.probe.ref_shaft_serial = L"RS-1";
  h.config_name = L"c:\\configs\\TWO-FREQ.cfg";
  h.sample_rate = 600;
  h.data_offset = 123456;
  h.probe_speed = 20.5f;
  h.rpc_rpm = 0;
  h.pusher_dir = 1;
  h.conv_format = L"Miz30";
  h.num_sample = 1234567;
  h.procedure = L"PROC-7";
  h.soft_rev = L"Tolvaran QuellaFORM 6.2";
  h.tester.type = L"VELD-200";
  h.tester.serial = L"T-1";
  h.pusher.type = L"SPOOLRUN";
  h.pusher.serial = L"U-1";
  h.robot.type = L"FIX";
  h.robot.serial = L"F-1";
  h.num_chan = 3;
  h.chan[0].type = CHAN_DATA16;
  h.chan[0].freq = 400000;
  h.chan[0].span = 2480;
  h.chan[0].rot = 45;
  h.chan[0].tester_coil = 1;
  h.chan[0].coil_mode = 2;
  h.chan[1].type = CHAN_DATA32;
  h.chan[1].freq = 2500;
  h.chan[1].span = 1000;
  h.chan[1].rot = 300;
  h.chan[1].tester_coil = 12;
  h.chan[1].coil_mode = 1;
  h.chan[1].slot = 3;
  h.chan[2].type = CHAN_GAIN;
  // The counts are derived from the channel types, so this comes after the types are set. Of the
  // three channels the gain channel is not counted in the viewer, which shows 2.
  h.computeChanCounts();
  return h;
}

// Material and tube diameters are shown from the model's tube group, not from the file header.
// This model has a single group, so there is no doubt which one supplies them.
SteamGen ModelWithGroup() {
  SteamGen model;
  model.model_name = L"M-1";
  TubeGroup g;
  g.material = L"I690";
  g.tube_id = 0.775;
  g.tube_od = 0.875;
  model.addTubeGroup(g);
  return model;
}

} // namespace

// Several values change on the way to the screen. The configuration loses its folder and
// extension, disk 3 with letter 1 becomes "3B", large numbers get thousands separators, and the
// speed 20.5 gets two decimals. An RPM of zero is shown as an empty field.
TEST(ViewerFields, EveryFieldFromTheHeaderAndTheModel) {
  TolvaranHeader h = FilledHeader();
  SteamGen model = ModelWithGroup();
  struct Case {
    int field;
    char const *shown;
  } cases[] = {
      {VF_OWNER, "Demo Power"},  {VF_SITE_CODE, "DMO"},     {VF_UNIT, "2"},           {VF_COMP, "SG-A"},
      {VF_MODEL, "M-1"},         {VF_OUTAGE, "2024 SPRING"}, {VF_DATE, "04/02/2024"},  {VF_CAL_NUM, "17"},
      {VF_DISK, "3B"},           {VF_LEG, "INLET"},         {VF_MATERIAL, "I690"},    {VF_ID, "0.775"},
      {VF_OD, "0.875"},          {VF_OPER_ID1, "aa1"},      {VF_OPER_LEVEL1, "III"},  {VF_OPER_ID2, ""},
      {VF_OPER_LEVEL2, ""},      {VF_STD_TYPE1, "ASME"},    {VF_STD_SN1, "S-12"},     {VF_STD_TYPE2, ""},
      {VF_STD_SN3, ""},          {VF_PROBE_MODEL, "DEMO-720"}, {VF_PROBE_VENDOR, "ACME"}, {VF_EXT_TYPE, "FLEX"},
      {VF_EXT_VENDOR, "ACME2"},  {VF_HEAD_SIZE, "720"},     {VF_HEAD_SN, "P-42"},     {VF_SHAFT_LENGTH, "60"},
      {VF_SHAFT_SN, "SH-1"},     {VF_EXT_LENGTH, "100"},    {VF_REF_HEAD_SN, "R-1"},  {VF_SLIP_SN, "SL-1"},
      {VF_REF_SHAFT_SN, "RS-1"}, {VF_CONFIG, "TWO-FREQ"},   {VF_RATE, "600"},         {VF_NUM_CHAN, "2"},
      {VF_OFFSET, "123,456"},    {VF_SPEED, "20.50"},       {VF_RPM, ""},             {VF_DIR, "PUSH"},
      {VF_SOURCE, "Miz30"},      {VF_SAMPLES, "1,234,567"}, {VF_PROCEDURE, "PROC-7"}, {VF_SOFTWARE, "Tolvaran QuellaFORM 6.2"},
      {VF_TESTER, "VELD-200"},   {VF_TESTER_SN, "T-1"},     {VF_PUSHER, "SPOOLRUN"},  {VF_PUSHER_SN, "U-1"},
      {VF_FIXTURE, "FIX"},       {VF_FIXTURE_SN, "F-1"},
  };
  for (auto const &c : cases) EXPECT_EQ(c.shown, Text(GetViewerField(h, model, c.field))) << "field " << c.field;
}

// Each case changes one member of the filled header, so the shown text follows from that change
// alone. Leg 1 is the one that reads INLET; 0 and 2 both give OUTLET. Only letters 0 and 1 make a
// disk text, and a third letter empties the field even though the disk number is set.
TEST(ViewerFields, ValuesShownOnlyWhenTheyMeanSomething) {
  SteamGen model = ModelWithGroup(), empty;
  struct Case {
    char const *what;
    void (*change)(TolvaranHeader &);
    int field;
    char const *shown;
  } cases[] = {
      {"a U-bend leg", [](TolvaranHeader &h) { h.leg = 2; }, VF_LEG, "OUTLET"},
      {"the cold leg", [](TolvaranHeader &h) { h.leg = 0; }, VF_LEG, "OUTLET"},
      {"no disk", [](TolvaranHeader &h) { h.disk = 0; }, VF_DISK, ""},
      {"disk A", [](TolvaranHeader &h) { h.disk_letter = 0; }, VF_DISK, "3A"},
      {"a third disk letter", [](TolvaranHeader &h) { h.disk_letter = 2; }, VF_DISK, ""},
      {"a rotating probe", [](TolvaranHeader &h) { h.rpc_rpm = 1800; }, VF_RPM, "1800"},
      {"pulled", [](TolvaranHeader &h) { h.pusher_dir = -1; }, VF_DIR, "PULL"},
      {"no direction", [](TolvaranHeader &h) { h.pusher_dir = 0; }, VF_DIR, "???"},
      {"three standards", [](TolvaranHeader &h) { h.num_std = 3; }, VF_STD_TYPE2, "EXTRA"},
  };
  for (auto const &c : cases) {
    // A fresh header for each case, so that changes do not add up.
    TolvaranHeader h = FilledHeader();
    c.change(h);
    EXPECT_EQ(c.shown, Text(GetViewerField(h, model, c.field))) << c.what;
  }
  TolvaranHeader h = FilledHeader();
  // With no tube group to read from, the fields must stay empty and the group list must not be
  // indexed.
  EXPECT_EQ("", Text(GetViewerField(h, empty, VF_MATERIAL))) << "a model without tube groups";
  EXPECT_EQ("", Text(GetViewerField(h, empty, VF_OD)));
}

// Rows count from 0 but channels are shown from 1, and a slot of 3 likewise appears as CTX 4. The
// spans 2480 and 1000 become 100 and 40, a division by 24.8. Coil mode 2 reads DIF and 1 reads
// ABS. The table shortens 2500 Hz to "2.5 KHz", while the listing prints "2,500".
TEST(ViewerChannels, TableCellsAndListingLines) {
  TolvaranHeader h = FilledHeader();
  // The degree sign is given by its code, so the test does not depend on the encoding of the
  // source text.
  std::wstring deg(1, 0x00B0);
  struct Case {
    int row, col;
    std::wstring shown;
  } cases[] = {
      {0, VC_CHAN, L"   1"},  {0, VC_FREQ, L"400 KHz"},    {0, VC_SPAN, L"100"}, {0, VC_ROT, L" 45" + deg},
      {0, VC_COIL, L"  1 DIF"}, {0, VC_CTX, L"  1"},     {1, VC_FREQ, L"2.5 KHz"}, {1, VC_SPAN, L" 40"},
      {1, VC_ROT, L"300" + deg}, {1, VC_COIL, L" 12 ABS"}, {1, VC_CTX, L"  4"},
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.shown, std::wstring(static_cast<wchar_t *>(GetViewerChanCell(h, c.row, c.col))))
        << c.row << "," << c.col;
  EXPECT_EQ(L"CHAN      FREQ SPAN  ROT COIL CTX", std::wstring(static_cast<wchar_t *>(ViewerListingTitle())));
  // The listing lines up by padding: four characters for the channel, ten for the frequency, five
  // for the span, five for the rotation with its sign, seven for the coil and four for the
  // context. A wider value would shift the rest of its line.
  EXPECT_EQ(L"   1   400,000  100  45" + deg + L"  1 DIF   1",
            std::wstring(static_cast<wchar_t *>(ViewerListingLine(h, 0))));
  EXPECT_EQ(L"   2     2,500   40 300" + deg + L" 12 ABS   4",
            std::wstring(static_cast<wchar_t *>(ViewerListingLine(h, 1))));
}

TEST(ViewerChannels, TheListingGoesOnInColumns) {
  // Lines of 30 pixels from y 1000; the bottom margin at 1100 leaves room for
  // the title and two lines a column.
  JArray<ViewerListingPlace> places = PlaceViewerListing(5, 100, 1000, 1100, 30, 500, 20);
  // A place with channel -1 is the title, repeated at the top of each column. A third line would
  // start at 1090 and end at 1120, below the margin, so the next column begins at x = 100 + 500 +
  // 20 = 620. Five channels in three columns make eight places.
  std::vector<std::vector<int>> expected = {{100, 1000, -1}, {100, 1030, 0}, {100, 1060, 1}, {620, 1000, -1},
                                            {620, 1030, 2},  {620, 1060, 3}, {1140, 1000, -1}, {1140, 1030, 4}};
  // An assertion, because the loop below indexes the places up to the expected count.
  ASSERT_EQ(static_cast<int>(expected.size()), places.getCount());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i][0], places[static_cast<int>(i)].x) << i;
    EXPECT_EQ(expected[i][1], places[static_cast<int>(i)].y) << i;
    EXPECT_EQ(expected[i][2], places[static_cast<int>(i)].chan) << i;
  }
  JArray<ViewerListingPlace> roomy = PlaceViewerListing(12, 0, 0, 10000, 40, 500, 20);
  // One title and twelve lines fit in a single column. The last line is twelve steps of 40 below
  // the top, at 480.
  ASSERT_EQ(13, roomy.getCount());
  EXPECT_EQ(0, roomy[12].x);
  EXPECT_EQ(480, roomy[12].y);
  // No room even for one line: every channel still gets its place, one column each.
  JArray<ViewerListingPlace> cramped = PlaceViewerListing(2, 0, 0, 10, 40, 500, 20);
  // Two columns of a title and one line each, so the channels are at places 1 and 3. The minimum
  // of one line a column is what keeps the layout moving forward when the height is too small.
  ASSERT_EQ(4, cramped.getCount());
  EXPECT_EQ(0, cramped[1].chan);
  EXPECT_EQ(1, cramped[3].chan);
}
