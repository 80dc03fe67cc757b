#include "screens/about.h"

#include <string>

#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/paragraph.h"

namespace kvz::screens {

const std::array<std::string_view, 28> aboutText{
    // Do you know what you do not know about Serbia... KVIZOTEK offers the answer.
    "Jeste li sigurni da znate {\xbb" "ta ne znate o Srbiji, Srbim\xad" "a, o srpskoj ",
    "kulturi i istoriji, o srpskom\xad jeziku? KVIZOTEK vam\xad nudi odgovor na to ",
    "pitaw\xb7" "e, a m\xado\x60\xa0" "e vam\xad pom\xado}i i da steknete neka nova saznaw\xb7" "a.",
    "*",
    "#",
    "*",
    // The terms: free to use and pass on, only unchanged and without payment.
    "Program\xad KVIZOTEK sm\xad" "ete slobodno da koristite, um\xadno`\xa0" "avate i poklaw\xb7" "ate drugim\xad"
    "a, ali sam\xado u ",
    "neizm\xad" "ew\xb7" "enom\xad obliku i bez ikakve naplate. Nije dozvoq\xb1" "eno prodavati ga niti tra`\xa0"
    "iti bilo ",
    "kakvu naknadu za w\xb7" "egovo um\xadno`\xa0" "avaw\xb7" "e i rasturaw\xb7" "e. Ako vam\xad se dopada, "
    "preporu~ite ga prijateq\xb1im\xad" "a.",
    "*",
    "#",
    "*",
    // The makers' thanks to the friends who helped gather the material.
    "Autori sa zahvalno{\xbb" "}u o~ekuju prim\xad" "edbe i sugestije koje bi m\xad" "ogle biti ",
    "od koristi za slede}u verziju KVIZOTEKA, a ujedno se zahvaq\xb1" "uju m\xadnogim\xad ",
    "prijateq\xb1im\xad" "a koji su im\xad pom\xad" "ogli oko prikupq\xb1" "aw\xb7" "a podataka i tako ",
    "doprineli naporim\xad" "a da program\xad ugleda svetlost dana.",
    "*",
    "#",
    "*",
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4",
    "*",
    "KVIZOTEK, verzija 1.0, jul 1996.",
    "*",
    // Credits: the makers and how to reach them.
    "Program\xad napisao tim\xad KVIZOTEK; javite se preko stranice projekta.",
    "*",
    "Slike i slova nacrtao tim\xad KVIZOTEK.",
    "*",
    "##",
};

void showAboutScreen(Device& d, Kit& kit) {
  ui::drawButton(d, kit, 201, 0, 7);
  ui::drawButton(d, kit, 21, 0, 7);
  kit.textLineY = 75;
  size_t item = 0;
  for (;;) {
    std::string paragraph;
    while (item < aboutText.size() && aboutText[item] != "*") paragraph += aboutText[item++];
    ++item;
    if (paragraph == "##" || item > aboutText.size() + 1) break;
    if (paragraph == "#")
      kit.textLineY += 14;
    else
      ui::printParagraph(d, kit, 50, paragraph, 69, 0, 7);
  }
  for (;;) {
    const std::string e = ui::readEvent(d, kit);
    if ((e == ui::tokenMis || e == ui::tokenEnter) && ui::findButtonAtPointer(kit, 21, 21) == 21) {
      ui::showButtonPressed(d, kit, 21);
      return;
    }
  }
}

}  // namespace kvz::screens
