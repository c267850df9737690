// What the module hands the editor: the dispatch behind every professor popup.
#include "professors/professors.h"

namespace vantrix::professors {

editor::ProfessorHooks hooks() { return {dispatchProfessor, runEquationMaker}; }

}  // namespace vantrix::professors
