// The plain message table: each English text with its Spanish and Galician texts. Kept in byte
// order of the English key, which the lookup relies on; the build checks the order.
#include <algorithm>
#include <functional>
#include <iterator>

#include "texts/catalogue.hpp"

namespace velmor {
namespace {

// clang-format off
constexpr CatalogueEntry kEntries[] = {
    {"&Add Card\tCtrl-N",
     "Aña&dir carta\tCtrl-N",
     "Enga&dir carta\tCtrl-N"},
    {"&Defer Selected Card until Tomorrow\tCtrl-D",
     "Apla&zar carta seleccionada hasta mañana\tCtrl-D",
     "Ad&iar carta seleccionada ata mañá\tCtrl-D"},
    {"&File",
     "&Archivo",
     "&Arquivo"},
    {"&Help",
     "A&yuda",
     "Ax&uda"},
    {"&Open Deck\tCtrl-O",
     "&Abrir mazo\tCtrl-A",
     "&Abrir mazo\tCtrl-O"},
    {"&Recent Decks",
     "&Mazos recientes",
     "Mazos &recentes"},
    {"&Remove Selected Card\tDelete",
     "E&liminar carta seleccionada\tDelete",
     "E&liminar carta seleccionada\tDelete"},
    {"About Velmor",
     "Acerca de Velmor",
     "Sobre Velmor"},
    {"Could not read {path}: {source}",
     "No se pudo leer {path}: {source}",
     "Non se puido ler {path}: {source}"},
    {"Descendin&g",
     "&Descendente",
     "&Descendente"},
    {"English",
     "Inglés",
     "Inglés"},
    {"Galician",
     "Gallego",
     "Galego"},
    {"Language",
     "Idioma",
     "Idioma"},
    {"Manual",
     "Manual",
     "Manual"},
    {"No",
     "No",
     "Non"},
    {"No (Ctrl+N)",
     "No (Ctrl+N)",
     "Non (Ctrl+N)"},
    {"Opt&ions",
     "&Opciones",
     "Opc&ións"},
    {"Play/Stop Audio (Ctrl+P)",
     "Reproducir/detener audio (Ctrl+P)",
     "Reproducir/deter audio (Ctrl+P)"},
    {"Recorded review {review_id} for card {completed_index} of {total_cards}.",
     "Se registró el repaso {review_id} para la carta {completed_index} de {total_cards}.",
     "Rexistrouse o repaso {review_id} para a carta {completed_index} de {total_cards}."},
    {"Report &Bug",
     "Informar de &error",
     "Informar dun &erro"},
    {"Spanish",
     "Español",
     "Español"},
    {"URL",
     "URL",
     "URL"},
    {"Velmor\n"
     "\n"
     "Current version: {version}\n"
     "Status: beta\n"
     "\n"
     "Author: Velmor developers\n"
     "Support: https://velmor.example.org/velmor.cgi/tktnew",
     "Velmor\n"
     "\n"
     "Versión actual: {version}\n"
     "Estado: beta\n"
     "\n"
     "Autor: Velmor developers\n"
     "Soporte: https://velmor.example.org/velmor.cgi/tktnew",
     "Velmor\n"
     "\n"
     "Versión actual: {version}\n"
     "Estado: beta\n"
     "\n"
     "Autor: Velmor developers\n"
     "Soporte: https://velmor.example.org/velmor.cgi/tktnew"},
    {"Velmor Review",
     "Repaso de Velmor",
     "Repaso de Velmor"},
    {"Velmor deck (*.velmor-deck)|*.velmor-deck|All files (*.*)|*.*",
     "Mazo de Velmor (*.velmor-deck)|*.velmor-deck|Todos los archivos (*.*)|*.*",
     "Mazo de Velmor (*.velmor-deck)|*.velmor-deck|Todos os ficheiros (*.*)|*.*"},
    {"Yes",
     "Sí",
     "Si"},
    {"Yes (Ctrl+Y)",
     "Sí (Ctrl+Y)",
     "Si (Ctrl+Y)"},
    {"docs/user-guide.html",
     "docs/user-guide-es.html",
     "docs/user-guide-gl.html"},
    {"https://velmor.example.org/velmor.cgi/tktnew",
     "https://velmor.example.org/velmor.cgi/tktnew",
     "https://velmor.example.org/velmor.cgi/tktnew"},
    {"https://velmor.example.org/velmor.cgi/wiki?name=home",
     "https://velmor.example.org/velmor.cgi/wiki?name=home-es",
     "https://velmor.example.org/velmor.cgi/wiki?name=home-gl"},
    {"in {duration} ({timestamp})",
     "en {duration} ({timestamp})",
     "en {duration} ({timestamp})"},
    {"no",
     "no",
     "non"},
    {"normal",
     "normal",
     "normal"},
    {"{duration} ago ({timestamp})",
     "hace {duration} ({timestamp})",
     "hai {duration} ({timestamp})"},
};
// clang-format on

static_assert(std::ranges::adjacent_find(kEntries, std::ranges::greater_equal{},
                                         &CatalogueEntry::english) == std::end(kEntries),
              "catalogue keys must be unique and in byte order");

}  // namespace

std::span<const CatalogueEntry> catalogue_entries() {
  return kEntries;
}

}  // namespace velmor
