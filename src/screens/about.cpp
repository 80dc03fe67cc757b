#include "screens/about.h"

#include <string>

#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/paragraph.h"

namespace kvz::screens {

const std::array<std::string_view, 28> aboutText{
    // Do you know what you do not know about Serbia... KVIZOTEK offers the answer.
    "Jeste li sigurni da znate {\273ta ne znate o Srbiji, Srbim\255a, o srpskoj ",
    "kulturi i istoriji, o srpskom\xad jeziku? KVIZOTEK vam\xad nudi odgovor na to ",
    "pitaw\267e, a m\xado\x60\240e vam\xad pom\xado}i i da steknete neka nova saznaw\267a.",
    "*",
    "#",
    "*",
    // The terms: free to use and pass on, only unchanged and without payment.
    "Program\xad KVIZOTEK sm\255ete slobodno da koristite, um\xadno`\240avate i poklaw\267ate drugim\xad"
    "a, ali sam\xado u ",
    "neizm\255ew\267enom\xad obliku i bez ikakve naplate. Nije dozvoq\261eno prodavati ga niti tra`\xa0"
    "iti bilo ",
    "kakvu naknadu za w\267egovo um\xadno`\240avaw\267e i rasturaw\267e. Ako vam\xad se dopada, "
    "preporu~ite ga prijateq\xb1im\255a.",
    "*",
    "#",
    "*",
    // Thanks to the friends who helped gather the material.
    "Autor sa zahvalno{\273}u o~ekuje prim\255edbe i sugestije koje bi m\255ogle biti ",
    "od koristi za slede}u verziju KVIZOTEKA, a ujedno se zahvaq\261uje m\xadnogim\xad ",
    "prijateq\xb1im\255a koji su m\xadu pom\255ogli oko prikupq\261aw\267a podataka i tako ",
    "doprineli naporim\255a da program\xad ugleda svetlost dana.",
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
