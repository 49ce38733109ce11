#include "untPageTree.h"

// Each page library adds its pages here, in the order of the tabs.
TPageTree BriskoPageTree() {
  return {
      {"Состояние", true, {}},
      {"ФН сервис", true, {}},
      {"ФН чеки (ФФД 1.05-1.2)", true, {}},
      {"Чеки (ФФД 1.0)", true, {}},
      {"Отчеты", true, {}},
      {"Печать текста", true, {}},
      {"Печать графики", true, {}},
      {"Параметры устройства", true, {}},
      {"Сервис", true, {}},
      {"БД чеков", true, {}},
      {"Прочее", true, {}},
      {"Tollex", false, {}},
  };
}
