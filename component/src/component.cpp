#include <component/component.h>
