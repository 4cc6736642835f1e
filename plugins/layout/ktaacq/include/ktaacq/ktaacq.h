// The KTA acquisition screen's plug-in (ktaacq.dll) exports nothing: the
// program reaches it through the layout type it registers. Its tests are
// built from the same objects, so the mark stays empty.
#pragma once
#define KTAACQ_API
