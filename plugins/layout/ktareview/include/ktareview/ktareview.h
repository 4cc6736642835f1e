// The KTA review screen's plug-in (ktareview.dll) exports nothing: the program
// reaches it through the layout type it registers; its tests are built from
// the same objects.
#pragma once
#define KTAREVIEW_API
