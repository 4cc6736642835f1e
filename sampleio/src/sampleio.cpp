#include <sampleio/sampleio.h>
