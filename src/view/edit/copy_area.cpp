#include "view/edit/copy_area.h"

namespace pulsor {

CopyArea& TheCopyArea() {
  // Only the user-interface thread copies and pastes.
  static CopyArea area;
  return area;
}

}  // namespace pulsor
