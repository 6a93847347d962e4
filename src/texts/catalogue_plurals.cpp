// The counted texts: each English singular with the Spanish and Galician singular and plural.
// Kept in byte order of the English singular, which the lookup relies on.
#include <algorithm>
#include <functional>
#include <iterator>

#include "texts/catalogue.hpp"

namespace velmor {
namespace {

// clang-format off
constexpr PluralEntry kPlurals[] = {
    {"Choose how much of the active deck to examine. {active_card_count} card is "
     "available. Suspended and deferred cards are excluded.",
     "Elige cuánto del mazo activo examinar. Hay {active_card_count} carta "
     "disponible. Las cartas suspendidas y aplazadas se excluyen.",
     "Elige cuánto del mazo activo examinar. Hay {active_card_count} cartas "
     "disponibles. Las cartas suspendidas y aplazadas se excluyen.",
     "Escolle canto do mazo activo examinar. Hai {active_card_count} carta "
     "dispoñible. As cartas suspendidas e adiadas exclúense.",
     "Escolle canto do mazo activo examinar. Hai {active_card_count} cartas "
     "dispoñibles. As cartas suspendidas e adiadas exclúense."},
    {"Completed exam pass with {total_cards} answer.",
     "Se completó una sesión de examen con {total_cards} respuesta.",
     "Se completó una sesión de examen con {total_cards} respuestas.",
     "Completouse unha sesión de exame con {total_cards} resposta.",
     "Completouse unha sesión de exame con {total_cards} respostas."},
    {"Make {card_count} card reversible?",
     "¿Hacer reversible {card_count} carta?",
     "¿Hacer reversibles {card_count} cartas?",
     "Facer reversible {card_count} carta?",
     "Facer reversibles {card_count} cartas?"},
    {"Marked {card_count} card reversible.",
     "Se marcó {card_count} carta como reversible.",
     "Se marcaron {card_count} cartas como reversibles.",
     "Marcouse {card_count} carta como reversible.",
     "Marcáronse {card_count} cartas como reversibles."},
    {"Remove {card_count} reverse card from the last bulk reversal?",
     "¿Eliminar {card_count} carta inversa de la última reversión en bloque?",
     "¿Eliminar {card_count} cartas inversas de la última reversión en bloque?",
     "Eliminar {card_count} carta inversa da última reversión en bloque?",
     "Eliminar {card_count} cartas inversas da última reversión en bloque?"},
    {"Removed {card_count} reverse card from the last bulk reversal.",
     "Se eliminó {card_count} carta inversa de la última reversión en bloque.",
     "Se eliminaron {card_count} cartas inversas de la última reversión en bloque.",
     "Eliminouse {card_count} carta inversa da última reversión en bloque.",
     "Elimináronse {card_count} cartas inversas da última reversión en bloque."},
    {"Scrubbed review database and removed {removed_rows} dormant row.",
     "Se depuró la base de datos de repaso y se eliminó {removed_rows} fila inactiva.",
     "Se depuró la base de datos de repaso y se eliminaron {removed_rows} filas inactivas.",
     "Limpouse a base de datos de repaso e eliminouse {removed_rows} fila inactiva.",
     "Limpouse a base de datos de repaso e elimináronse {removed_rows} filas inactivas."},
    {"Started an exam pass through {total_cards} card.",
     "Se inició una sesión de examen de {total_cards} carta.",
     "Se inició una sesión de examen de {total_cards} cartas.",
     "Iniciouse unha sesión de exame de {total_cards} carta.",
     "Iniciouse unha sesión de exame de {total_cards} cartas."},
    {"Started an unscheduled pass through {total_cards} flagged card.",
     "Se inició una pasada no programada por {total_cards} carta marcada.",
     "Se inició una pasada no programada por {total_cards} cartas marcadas.",
     "Iniciouse unha pasada non programada por {total_cards} carta marcada.",
     "Iniciouse unha pasada non programada por {total_cards} cartas marcadas."},
    {"day",
     "día",
     "días",
     "día",
     "días"},
    {"due",
     "pendiente",
     "pendientes",
     "pendente",
     "pendentes"},
    {"hour",
     "hora",
     "horas",
     "hora",
     "horas"},
    {"minute",
     "minuto",
     "minutos",
     "minuto",
     "minutos"},
    {"month",
     "mes",
     "meses",
     "mes",
     "meses"},
    {"second",
     "segundo",
     "segundos",
     "segundo",
     "segundos"},
    {"week",
     "semana",
     "semanas",
     "semana",
     "semanas"},
    {"year",
     "año",
     "años",
     "ano",
     "anos"},
};
// clang-format on

static_assert(std::ranges::adjacent_find(kPlurals, std::ranges::greater_equal{},
                                         &PluralEntry::english_singular) == std::end(kPlurals),
              "counted texts must be unique and in byte order");
// The order check above passes whether an entry is present or missing, so this fixed count is what
// stops the build when a counted text is dropped or added without being noticed. Change the number
// in the same edit as the table. Neither check looks inside an entry: a comma left out between two
// string literals joins them into one, moves the later fields up and leaves the last field empty,
// while the count stays 17.
static_assert(std::size(kPlurals) == 17);

}  // namespace

// find_plural_entry runs its binary search over this span and returns pointers into it, which stay
// usable for the whole run because the array and its literals have static storage. The search
// needs the strict byte order asserted above, where capitals sort before small letters, so
// "Started an unscheduled pass..." comes before "day". Looking up "hour" lands on its own entry at
// index 11. Looking up "days" lands on "due" at index 10, the first key not below it, and the
// equality test then turns that into nullptr: plural forms are not keys.
std::span<const PluralEntry> plural_entries() {
  // The array converts to a span that takes its length, 17, from the array type, so no separate
  // size has to be kept in step here. Nothing is copied, and the const element type keeps callers
  // from changing the table.
  return kPlurals;
}

}  // namespace velmor
