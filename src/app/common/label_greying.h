#pragma once

class QWidget;

namespace qvs::app {

// Every label under the window that names a field (its buddy) is enabled and disabled with that
// field from now on, so a disabled field's caption is greyed with it.
void GreyLabelsWithTheirFields(QWidget* window);

}  // namespace qvs::app
