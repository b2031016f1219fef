#pragma once

#include <QString>

// The board names Windows fonts, as its layout was drawn with them; this names the faces
// installed in their place. Liberation Sans has the metrics of Arial and carries Cyrillic, and
// stands in for MS Sans Serif too; Roboto's weight-900 face stands in for Arial Black. Named
// directly, the faces are found at once, without a search through fallbacks.
QString installedFamily(const char* windowsFamily);
