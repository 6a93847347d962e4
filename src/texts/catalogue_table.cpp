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
    {"\n"
     "Older answers without pass timing: {older_answers_without_pass_timing}",
     "\n"
     "Respuestas antiguas sin tiempo de pasada: {older_answers_without_pass_timing}",
     "\n"
     "Respostas antigas sen tempo de pasada: {older_answers_without_pass_timing}"},
    {"&About Velmor",
     "&Acerca de Velmor",
     "&Sobre Velmor"},
    {"&Add",
     "&Añadir",
     "&Engadir"},
    {"&Add Card",
     "Aña&dir carta",
     "Enga&dir carta"},
    {"&Add Card\tCtrl-N",
     "Aña&dir carta\tCtrl-N",
     "Enga&dir carta\tCtrl-N"},
    {"&Ascending",
     "&Ascendente",
     "&Ascendente"},
    {"&Cards",
     "&Cartas",
     "&Cartas"},
    {"&Deck Order",
     "Orden del &mazo",
     "Orde do &mazo"},
    {"&Defer Selected Card until Tomorrow\tCtrl-D",
     "Apla&zar carta seleccionada hasta mañana\tCtrl-D",
     "Ad&iar carta seleccionada ata mañá\tCtrl-D"},
    {"&Edit Current Card\tCtrl-E",
     "&Editar carta actual\tCtrl-E",
     "&Editar carta actual\tCtrl-E"},
    {"&Edit Selected Card\tCtrl-E",
     "&Editar carta seleccionada\tCtrl-E",
     "&Editar carta seleccionada\tCtrl-E"},
    {"&File",
     "&Archivo",
     "&Arquivo"},
    {"&Flag Current Card\tCtrl-F",
     "&Marcar carta actual\tCtrl-F",
     "&Marcar carta actual\tCtrl-F"},
    {"&Flag Selected Card\tCtrl-F",
     "&Marcar carta seleccionada\tCtrl-F",
     "&Marcar carta seleccionada\tCtrl-F"},
    {"&Help",
     "A&yuda",
     "Ax&uda"},
    {"&Last Reviewed",
     "Ú&ltimo repaso",
     "Ú&ltimo repaso"},
    {"&Learning Dashboard\tCtrl-L",
     "Pane&l de aprendizaje\tCtrl-L",
     "Pane&l de aprendizaxe\tCtrl-L"},
    {"&Next",
     "&Siguiente",
     "&Seguinte"},
    {"&Next Scheduled Review",
     "Próximo &repaso programado",
     "Próximo &repaso programado"},
    {"&Open Deck\tCtrl-O",
     "&Abrir mazo\tCtrl-A",
     "&Abrir mazo\tCtrl-O"},
    {"&Prompt Text",
     "Texto de la &pregunta",
     "Texto da &pregunta"},
    {"&Quit",
     "&Salir",
     "&Saír"},
    {"&Recent Decks",
     "&Mazos recientes",
     "Mazos &recentes"},
    {"&Remove Selected Card\tDelete",
     "E&liminar carta seleccionada\tDelete",
     "E&liminar carta seleccionada\tDelete"},
    {"&Response Text",
     "Texto de la r&espuesta",
     "Texto da r&esposta"},
    {"&Restore",
     "&Restaurar",
     "&Restaurar"},
    {"&Save",
     "&Guardar",
     "&Gardar"},
    {"&Start",
     "&Iniciar",
     "&Iniciar"},
    {"&User Guide",
     "Guía del &usuario",
     "Guía do &usuario"},
    {"&View",
     "&Ver",
     "&Ver"},
    {"(deferred)",
     "(aplazada)",
     "(adiada)"},
    {"(flagged)",
     "(marcada)",
     "(marcada)"},
    {"(non-reversible)",
     "(no reversible)",
     "(non reversible)"},
    {"(reverse)",
     "(inversa)",
     "(inversa)"},
    {"(suspended)",
     "(suspendida)",
     "(suspendida)"},
    {"0. End this pass now",
     "0. Terminar esta pasada ahora",
     "0. Rematar esta pasada agora"},
    {"1-4 feedback. 0 ends pass.",
     "1-4 valoración. 0 termina la pasada.",
     "1-4 valoración. 0 remata a pasada."},
    {"1-4 guess. 0 ends pass.",
     "1-4 estimación. 0 termina la pasada.",
     "1-4 estimación. 0 remata a pasada."},
    {"1. Again",
     "1. Otra vez",
     "1. Outra vez"},
    {"1. Don't know",
     "1. No lo sé",
     "1. Non o sei"},
    {"2. Hard",
     "2. Difícil",
     "2. Difícil"},
    {"2. Probably don't know",
     "2. Probablemente no lo sé",
     "2. Probablemente non o sei"},
    {"3. Good",
     "3. Bien",
     "3. Ben"},
    {"3. Probably know",
     "3. Probablemente lo sé",
     "3. Probablemente o sei"},
    {"4. Certainly know",
     "4. Seguro que lo sé",
     "4. Seguro que o sei"},
    {"4. Easy",
     "4. Fácil",
     "4. Fácil"},
    {"About Velmor",
     "Acerca de Velmor",
     "Sobre Velmor"},
    {"Add Card &Batch",
     "Añadir l&ote de cartas",
     "Engadir l&ote de cartas"},
    {"Add Card Batch",
     "Añadir lote de cartas",
     "Engadir lote de cartas"},
    {"Add a card to start.",
     "Añade una carta para empezar.",
     "Engade unha carta para comezar."},
    {"All cards",
     "Todas las cartas",
     "Todas as cartas"},
    {"Allow Selected Card Reversa&l",
     "Permitir &invertir la carta seleccionada",
     "Permi&tir inverter a carta seleccionada"},
    {"Always",
     "Siempre",
     "Sempre"},
    {"Audio during reviews",
     "Audio durante los repasos",
     "Audio durante os repasos"},
    {"Author",
     "Autor",
     "Autor"},
    {"Automatic",
     "Automático",
     "Automático"},
    {"Calibration recall rule",
     "Regla de recuerdo para la calibración",
     "Regra de recordo para a calibración"},
    {"Cancel",
     "Cancelar",
     "Cancelar"},
    {"Card Details",
     "Detalles de la carta",
     "Detalles da carta"},
    {"Card Editor",
     "Editor de cartas",
     "Editor de cartas"},
    {"Card ID",
     "ID de la carta",
     "ID da carta"},
    {"Card added. {total_cards} cards in deck.",
     "Carta añadida. {total_cards} cartas en el mazo.",
     "Carta engadida. {total_cards} cartas no mazo."},
    {"Card added. {total_cards} cards.",
     "Carta añadida. {total_cards} cartas.",
     "Carta engadida. {total_cards} cartas."},
    {"Card can be made reversible again.",
     "La carta puede volver a hacerse reversible.",
     "A carta pode volver facerse reversible."},
    {"Card deferral cleared.",
     "Se quitó el aplazamiento de la carta.",
     "Quitouse o adiamento da carta."},
    {"Card deferred until tomorrow.",
     "Carta aplazada hasta mañana.",
     "Carta adiada ata mañá."},
    {"Card filter",
     "Filtro de cartas",
     "Filtro de cartas"},
    {"Card flagged.",
     "Carta marcada.",
     "Carta marcada."},
    {"Card marked non-reversible.",
     "Carta marcada como no reversible.",
     "Carta marcada como non reversible."},
    {"Card marked reversible.",
     "Carta marcada como reversible.",
     "Carta marcada como reversible."},
    {"Card modifications are only allowed before a cycle starts.",
     "Solo se pueden modificar cartas cuando no hay ninguna pasada en curso.",
     "Só se poden modificar cartas cando non hai ningunha pasada en curso."},
    {"Card saved.",
     "Carta guardada.",
     "Carta gardada."},
    {"Card saved. {total_cards} cards.",
     "Carta guardada. {total_cards} cartas.",
     "Carta gardada. {total_cards} cartas."},
    {"Card suspended. It will not appear in review.",
     "Carta suspendida. No aparecerá en el repaso.",
     "Carta suspendida. Non aparecerá no repaso."},
    {"Card unflagged.",
     "Carta desmarcada.",
     "Carta desmarcada."},
    {"Card unsuspended. It can appear in review again.",
     "Se quitó la suspensión de la carta. Puede volver a aparecer en el repaso.",
     "Quitouse a suspensión da carta. Pode volver aparecer no repaso."},
    {"Cards in this pass",
     "Cartas en esta pasada",
     "Cartas nesta pasada"},
    {"Cards:\n"
     "Total cards: {total_cards}\n"
     "Active cards: {active_cards}\n"
     "Suspended cards: {suspended_cards}\n"
     "New cards: {new_cards}\n"
     "Learning cards: {learning_cards}\n"
     "Review cards: {review_cards}\n"
     "Relearning cards: {relearning_cards}\n"
     "Available now: {due_now_cards}\n"
     "Scheduled and overdue: {overdue_cards}\n"
     "\n"
     "Estimated recall now:\n"
     "Cards with estimates: {estimated_cards}\n"
     "Average estimated recall: {average_recall}\n"
     "Likely known cards: {likely_known_cards}\n"
     "At-risk cards: {at_risk_cards}\n"
     "\n"
     "Confidence calibration:\n"
     "Recall rule: {calibration_recall_rule}\n"
     "Answers with confidence ratings: {answered_with_confidence}\n"
     "Target recall range: {target_recall_range}\n"
     "Observed recall rate: {observed_recall_rate}\n"
     "Calibration: {calibration_status}\n"
     "By confidence:\n"
     "{dont_know_calibration}\n"
     "{probably_dont_know_calibration}\n"
     "{probably_know_calibration}\n"
     "{certainly_know_calibration}\n"
     "Revealed without confidence: {not_answered}\n"
     "\n"
     "Learning pace:\n"
     "Cards with review history: {reviewed_cards}\n"
     "Cards currently in review: {cards_in_review}\n"
     "Average reviews per reviewed card: {average_reviews_per_reviewed_card}\n"
     "Average reviews to first review state: {average_reviews_to_review_state}\n"
     "Average time to first review state: {average_time_to_review_state}",
     "Cartas:\n"
     "Total de cartas: {total_cards}\n"
     "Cartas activas: {active_cards}\n"
     "Cartas suspendidas: {suspended_cards}\n"
     "Cartas nuevas: {new_cards}\n"
     "Cartas en aprendizaje: {learning_cards}\n"
     "Cartas en repaso: {review_cards}\n"
     "Cartas en reaprendizaje: {relearning_cards}\n"
     "Disponibles ahora: {due_now_cards}\n"
     "Programadas y atrasadas: {overdue_cards}\n"
     "\n"
     "Recuerdo estimado ahora:\n"
     "Cartas con estimación: {estimated_cards}\n"
     "Recuerdo estimado medio: {average_recall}\n"
     "Cartas que probablemente sabes: {likely_known_cards}\n"
     "Cartas en riesgo: {at_risk_cards}\n"
     "\n"
     "Calibración de la confianza:\n"
     "Regla de recuerdo: {calibration_recall_rule}\n"
     "Respuestas con valoración de confianza: {answered_with_confidence}\n"
     "Rango de recuerdo objetivo: {target_recall_range}\n"
     "Tasa de recuerdo observada: {observed_recall_rate}\n"
     "Calibración: {calibration_status}\n"
     "Por confianza:\n"
     "{dont_know_calibration}\n"
     "{probably_dont_know_calibration}\n"
     "{probably_know_calibration}\n"
     "{certainly_know_calibration}\n"
     "Mostradas sin valoración de confianza: {not_answered}\n"
     "\n"
     "Ritmo de aprendizaje:\n"
     "Cartas con historial de repasos: {reviewed_cards}\n"
     "Cartas actualmente en repaso: {cards_in_review}\n"
     "Media de repasos por carta repasada: {average_reviews_per_reviewed_card}\n"
     "Media de repasos hasta alcanzar por primera vez el estado de repaso: {average_reviews_to_review_state}\n"
     "Tiempo medio hasta alcanzar por primera vez el estado de repaso: {average_time_to_review_state}",
     "Cartas:\n"
     "Total de cartas: {total_cards}\n"
     "Cartas activas: {active_cards}\n"
     "Cartas suspendidas: {suspended_cards}\n"
     "Cartas novas: {new_cards}\n"
     "Cartas en aprendizaxe: {learning_cards}\n"
     "Cartas en repaso: {review_cards}\n"
     "Cartas en reaprendizaxe: {relearning_cards}\n"
     "Dispoñibles agora: {due_now_cards}\n"
     "Programadas e atrasadas: {overdue_cards}\n"
     "\n"
     "Recordo estimado agora:\n"
     "Cartas con estimación: {estimated_cards}\n"
     "Recordo estimado medio: {average_recall}\n"
     "Cartas que probablemente sabes: {likely_known_cards}\n"
     "Cartas en risco: {at_risk_cards}\n"
     "\n"
     "Calibración da confianza:\n"
     "Regra de recordo: {calibration_recall_rule}\n"
     "Respostas con valoración de confianza: {answered_with_confidence}\n"
     "Intervalo de recordo obxectivo: {target_recall_range}\n"
     "Taxa de recordo observada: {observed_recall_rate}\n"
     "Calibración: {calibration_status}\n"
     "Por confianza:\n"
     "{dont_know_calibration}\n"
     "{probably_dont_know_calibration}\n"
     "{probably_know_calibration}\n"
     "{certainly_know_calibration}\n"
     "Amosadas sen valoración de confianza: {not_answered}\n"
     "\n"
     "Ritmo de aprendizaxe:\n"
     "Cartas con historial de repasos: {reviewed_cards}\n"
     "Cartas actualmente en repaso: {cards_in_review}\n"
     "Media de repasos por carta repasada: {average_reviews_per_reviewed_card}\n"
     "Media de repasos ata acadar por primeira vez o estado de repaso: {average_reviews_to_review_state}\n"
     "Tempo medio ata acadar por primeira vez o estado de repaso: {average_time_to_review_state}"},
    {"Cards: {total_cards} total; due: 0; next review in {duration}.",
     "Cartas: {total_cards} en total; pendientes: 0; próximo repaso en {duration}.",
     "Cartas: {total_cards} en total; pendentes: 0; próximo repaso en {duration}."},
    {"Cards: {total_cards} total; due: {due_cards}; review due now.",
     "Cartas: {total_cards} en total; pendientes: {due_cards}; repaso pendiente ahora.",
     "Cartas: {total_cards} en total; pendentes: {due_cards}; repaso pendente agora."},
    {"Cards: {total_cards} total; no review scheduled.",
     "Cartas: {total_cards} en total; ningún repaso programado.",
     "Cartas: {total_cards} en total; ningún repaso programado."},
    {"Cards: {total_cards} total; schedule unavailable.",
     "Cartas: {total_cards} en total; programación no disponible.",
     "Cartas: {total_cards} en total; programación non dispoñible."},
    {"Clear Selected Card &Deferral\tCtrl-D",
     "Quitar el apla&zamiento de la carta seleccionada\tCtrl-D",
     "Quitar o ad&iamento da carta seleccionada\tCtrl-D"},
    {"Close",
     "Cerrar",
     "Pechar"},
    {"Completed one scheduled pass.",
     "Se completó una pasada programada.",
     "Completouse unha pasada programada."},
    {"Completed one unscheduled pass.",
     "Se completó una pasada no programada.",
     "Completouse unha pasada non programada."},
    {"Confidence",
     "Confianza",
     "Confianza"},
    {"Continue",
     "Continuar",
     "Continuar"},
    {"Could Not Save Startup Deck",
     "No se pudo guardar el mazo de inicio",
     "Non se puido gardar o mazo de inicio"},
    {"Could not add card",
     "No se pudo añadir la carta",
     "Non se puido engadir a carta"},
    {"Could not back up review database {review_db_path} to {backup_dir}: {error}\n"
     "\n"
     "The database-changing operation was stopped before making changes.",
     "No se pudo hacer la copia de seguridad de la base de datos de repaso "
     "{review_db_path} en {backup_dir}: {error}\n"
     "\n"
     "La operación que modifica la base de datos se detuvo antes de hacer cambios.",
     "Non se puido facer a copia de seguridade da base de datos de repaso "
     "{review_db_path} en {backup_dir}: {error}\n"
     "\n"
     "A operación que modifica a base de datos detívose antes de facer cambios."},
    {"Could not build the review queue: {error}",
     "No se pudo crear la cola de repaso: {error}",
     "Non se puido crear a cola de repaso: {error}"},
    {"Could not create deck file {path}: {source}\n"
     "\n"
     "No deck was opened. Check that the folder is writable and then restart Velmor "
     "or open another deck.",
     "No se pudo crear el archivo de mazo {path}: {source}\n"
     "\n"
     "No se abrió ningún mazo. Comprueba que se puede escribir en la carpeta y "
     "después reinicia Velmor o abre otro mazo.",
     "Non se puido crear o ficheiro de mazo {path}: {source}\n"
     "\n"
     "Non se abriu ningún mazo. Comproba que se pode escribir no cartafol e despois "
     "reinicia Velmor ou abre outro mazo."},
    {"Could not delete old backups",
     "No se pudieron eliminar las copias antiguas",
     "Non se puideron eliminar as copias antigas"},
    {"Could not edit card",
     "No se pudo editar la carta",
     "Non se puido editar a carta"},
    {"Could not edit deck properties",
     "No se pudieron editar las propiedades del mazo",
     "Non se puideron editar as propiedades do mazo"},
    {"Could not open bug report page",
     "No se pudo abrir la página de informe de errores",
     "Non se puido abrir a páxina de informe de erros"},
    {"Could not open deck",
     "No se pudo abrir el mazo",
     "Non se puido abrir o mazo"},
    {"Could not open project wiki",
     "No se pudo abrir la wiki del proyecto",
     "Non se puido abrir a wiki do proxecto"},
    {"Could not open review database {path}: {source}\n"
     "\n"
     "The deck file was not changed. If the database is locked, close other Velmor "
     "windows or programs using it. If the database does not exist, Velmor normally "
     "creates it; check that the folder is writable.",
     "No se pudo abrir la base de datos de repaso {path}: {source}\n"
     "\n"
     "El archivo de mazo no se modificó. Si la base de datos está bloqueada, cierra "
     "las demás ventanas de Velmor o los programas que la estén usando. Si la base "
     "de datos no existe, Velmor normalmente la crea; comprueba que se puede "
     "escribir en la carpeta.",
     "Non se puido abrir a base de datos de repaso {path}: {source}\n"
     "\n"
     "O ficheiro de mazo non se modificou. Se a base de datos está bloqueada, pecha "
     "as demais xanelas de Velmor ou os programas que a estean a usar. Se a base de "
     "datos non existe, Velmor normalmente créaa; comproba que se pode escribir no cartafol."},
    {"Could not open user guide",
     "No se pudo abrir la guía del usuario",
     "Non se puido abrir a guía do usuario"},
    {"Could not parse deck file {path}: {source}\n"
     "\n"
     "The deck file was not changed. Check the deck text, especially "
     "prompt/response separators and card terminators.",
     "No se pudo analizar el archivo de mazo {path}: {source}\n"
     "\n"
     "El archivo de mazo no se modificó. Revisa el texto del mazo, sobre todo los "
     "separadores entre pregunta y respuesta y los terminadores de las cartas.",
     "Non se puido analizar o ficheiro de mazo {path}: {source}\n"
     "\n"
     "O ficheiro de mazo non se modificou. Revisa o texto do mazo, sobre todo os "
     "separadores entre pregunta e resposta e os terminadores das cartas."},
    {"Could not play audio file: {path}",
     "No se pudo reproducir el archivo de audio: {path}",
     "Non se puido reproducir o ficheiro de audio: {path}"},
    {"Could not read deck file {path}: {source}\n"
     "\n"
     "No deck data were loaded. Check that the file exists, that you have "
     "permission to read it, and that it is not locked by another program.",
     "No se pudo leer el archivo de mazo {path}: {source}\n"
     "\n"
     "No se cargó ningún dato del mazo. Comprueba que el archivo existe, que tienes "
     "permiso para leerlo y que no está bloqueado por otro programa.",
     "Non se puido ler o ficheiro de mazo {path}: {source}\n"
     "\n"
     "Non se cargou ningún dato do mazo. Comproba que o ficheiro existe, que tes "
     "permiso para lelo e que non está bloqueado por outro programa."},
    {"Could not read {path}: {source}",
     "No se pudo leer {path}: {source}",
     "Non se puido ler {path}: {source}"},
    {"Could not record review",
     "No se pudo registrar el repaso",
     "Non se puido rexistrar o repaso"},
    {"Could not record the answer in review database {review_db_path}: {error}\n"
     "\n"
     "The answer was not recorded and the current card remains in the review pass.",
     "No se pudo registrar la respuesta en la base de datos de repaso "
     "{review_db_path}: {error}\n"
     "\n"
     "La respuesta no se registró y la carta actual sigue en la pasada de repaso.",
     "Non se puido rexistrar a resposta na base de datos de repaso {review_db_path}: {error}\n"
     "\n"
     "A resposta non se rexistrou e a carta actual segue na pasada de repaso."},
    {"Could not remove card",
     "No se pudo eliminar la carta",
     "Non se puido eliminar a carta"},
    {"Could not save deck: {source}",
     "No se pudo guardar el mazo: {source}",
     "Non se puido gardar o mazo: {source}"},
    {"Could not save exam report to {path}: {error}\n"
     "\n"
     "The report was not saved. Check write permission, available disk space, and "
     "whether another program is locking the reports directory.",
     "No se pudo guardar el informe de examen en {path}: {error}\n"
     "\n"
     "El informe no se guardó. Comprueba los permisos de escritura, el espacio libre "
     "en disco y si otro programa está bloqueando la carpeta de informes.",
     "Non se puido gardar o informe de exame en {path}: {error}\n"
     "\n"
     "O informe non se gardou. Comproba os permisos de escritura, o espazo libre no "
     "disco e se outro programa está a bloquear o cartafol de informes."},
    {"Could not save learning dashboard report to {path}: {error}\n"
     "\n"
     "The report was not saved. Check write permission, available disk space, and "
     "whether another program is locking the reports directory.",
     "No se pudo guardar el informe del panel de aprendizaje en {path}: {error}\n"
     "\n"
     "El informe no se guardó. Comprueba los permisos de escritura, el espacio libre "
     "en disco y si otro programa está bloqueando la carpeta de informes.",
     "Non se puido gardar o informe do panel de aprendizaxe en {path}: {error}\n"
     "\n"
     "O informe non se gardou. Comproba os permisos de escritura, o espazo libre no "
     "disco e se outro programa está a bloquear o cartafol de informes."},
    {"Could not save options",
     "No se pudieron guardar las opciones",
     "Non se puideron gardar as opcións"},
    {"Could not save review report to {path}: {error}\n"
     "\n"
     "The report was not saved. Check write permission, available disk space, and "
     "whether another program is locking the reports directory.",
     "No se pudo guardar el informe de repaso en {path}: {error}\n"
     "\n"
     "El informe no se guardó. Comprueba los permisos de escritura, el espacio libre "
     "en disco y si otro programa está bloqueando la carpeta de informes.",
     "Non se puido gardar o informe de repaso en {path}: {error}\n"
     "\n"
     "O informe non se gardou. Comproba os permisos de escritura, o espazo libre no "
     "disco e se outro programa está a bloquear o cartafol de informes."},
    {"Could not save view",
     "No se pudo guardar la vista",
     "Non se puido gardar a vista"},
    {"Could not show card details",
     "No se pudieron mostrar los detalles de la carta",
     "Non se puideron amosar os detalles da carta"},
    {"Could not show learning dashboard",
     "No se pudo mostrar el panel de aprendizaje",
     "Non se puido amosar o panel de aprendizaxe"},
    {"Could not start the scheduled pass: {error}",
     "No se pudo iniciar la pasada programada: {error}",
     "Non se puido iniciar a pasada programada: {error}"},
    {"Could not write {path}: {source}\n"
     "\n"
     "The requested change was not saved. Check write permission, available disk "
     "space, and whether another program is locking the file.",
     "No se pudo escribir {path}: {source}\n"
     "\n"
     "El cambio solicitado no se guardó. Comprueba los permisos de escritura, el "
     "espacio libre en disco y si otro programa está bloqueando el archivo.",
     "Non se puido escribir {path}: {source}\n"
     "\n"
     "O cambio solicitado non se gardou. Comproba os permisos de escritura, o espazo "
     "libre no disco e se outro programa está a bloquear o ficheiro."},
    {"Count this answer as correct?",
     "¿Contar esta respuesta como correcta?",
     "Contar esta resposta como correcta?"},
    {"Create Deck",
     "Crear mazo",
     "Crear mazo"},
    {"Current interval",
     "Intervalo actual",
     "Intervalo actual"},
    {"Datum key",
     "Clave del dato",
     "Chave do dato"},
    {"Deck &Properties",
     "&Propiedades del mazo",
     "&Propiedades do mazo"},
    {"Deck Properties",
     "Propiedades del mazo",
     "Propiedades do mazo"},
    {"Deck backups",
     "Copias de seguridad del mazo",
     "Copias de seguridade do mazo"},
    {"Deck learning summary.",
     "Resumen del aprendizaje del mazo.",
     "Resumo da aprendizaxe do mazo."},
    {"Deck properties saved.",
     "Propiedades del mazo guardadas.",
     "Propiedades do mazo gardadas."},
    {"Deck version",
     "Versión del mazo",
     "Versión do mazo"},
    {"Deck: {total_cards} cards.\n"
     "Minimum per session: {minimum_cards_per_session}.\n"
     "{scheduled_text}\n"
     "Review database: {review_db_path}.\n"
     "\n"
     "Start: due cards, filled to minimum.\n"
     "Force Start: all cards not suspended or deferred, random order.",
     "Mazo: {total_cards} cartas.\n"
     "Mínimo por sesión: {minimum_cards_per_session}.\n"
     "{scheduled_text}\n"
     "Base de datos de repaso: {review_db_path}.\n"
     "\n"
     "Iniciar: cartas pendientes, hasta completar el mínimo.\n"
     "Forzar inicio: todas las cartas no suspendidas ni aplazadas, en orden aleatorio.",
     "Mazo: {total_cards} cartas.\n"
     "Mínimo por sesión: {minimum_cards_per_session}.\n"
     "{scheduled_text}\n"
     "Base de datos de repaso: {review_db_path}.\n"
     "\n"
     "Iniciar: cartas pendentes, ata completar o mínimo.\n"
     "Forzar inicio: todas as cartas non suspendidas nin adiadas, en orde aleatoria."},
    {"Defer Card until Tomorrow",
     "Aplazar carta hasta mañana",
     "Adiar carta ata mañá"},
    {"Deferred cards",
     "Cartas aplazadas",
     "Cartas adiadas"},
    {"Delete Old Backups",
     "Eliminar copias antiguas",
     "Eliminar copias antigas"},
    {"Delete dormant review database data for removed cards and inactive reverse cards?",
     "¿Eliminar de la base de datos de repaso los datos inactivos de cartas "
     "eliminadas y de cartas inversas inactivas?",
     "Eliminar da base de datos de repaso os datos inactivos de cartas eliminadas e "
     "de cartas inversas inactivas?"},
    {"Delete obsolete automatic deck backups?\n"
     "\n"
     "Velmor will keep only the newest backup for each original deck path and "
     "renumber the remaining backups. This cannot be undone.",
     "¿Eliminar las copias de seguridad automáticas obsoletas de los mazos?\n"
     "\n"
     "Velmor conservará solo la copia más reciente de cada ruta de mazo original y "
     "volverá a numerar las copias restantes. Esto no se puede deshacer.",
     "Eliminar as copias de seguridade automáticas obsoletas dos mazos?\n"
     "\n"
     "Velmor conservará só a copia máis recente de cada ruta de mazo orixinal e "
     "volverá numerar as copias restantes. Isto non se pode desfacer."},
    {"Deleted {removed_count} obsolete backups. Kept {kept_count} backups.",
     "Se eliminaron {removed_count} copias de seguridad obsoletas. Se conservaron "
     "{kept_count} copias.",
     "Elimináronse {removed_count} copias de seguridade obsoletas. Conserváronse "
     "{kept_count} copias."},
    {"Descendin&g",
     "&Descendente",
     "&Descendente"},
    {"Description",
     "Descripción",
     "Descrición"},
    {"Details for the selected card.",
     "Detalles de la carta seleccionada.",
     "Detalles da carta seleccionada."},
    {"Difficulty",
     "Dificultad",
     "Dificultade"},
    {"Due cards",
     "Cartas pendientes",
     "Cartas pendentes"},
    {"Due now",
     "Pendiente ahora",
     "Pendente agora"},
    {"Duplicated prompts",
     "Preguntas duplicadas",
     "Preguntas duplicadas"},
    {"Duplicated responses",
     "Respuestas duplicadas",
     "Respostas duplicadas"},
    {"Edit Card",
     "Editar carta",
     "Editar carta"},
    {"Edit Deck &Metadata",
     "&Editar metadatos del mazo",
     "Editar &metadatos do mazo"},
    {"Edit Deck Properties",
     "Editar propiedades del mazo",
     "Editar propiedades do mazo"},
    {"Edit Selected",
     "Editar seleccionada",
     "Editar seleccionada"},
    {"Edit card.",
     "Editar carta.",
     "Editar carta."},
    {"Edit deck metadata.",
     "Editar los metadatos del mazo.",
     "Editar os metadatos do mazo."},
    {"Elapsed days at last review",
     "Días transcurridos en el último repaso",
     "Días transcorridos no último repaso"},
    {"End Exam",
     "Terminar examen",
     "Rematar exame"},
    {"Ended the pass early after reviewing {reviewed_cards} of {total_cards} cards.",
     "Se terminó la pasada antes de tiempo tras repasar {reviewed_cards} de "
     "{total_cards} cartas.",
     "Rematouse a pasada antes de tempo tras repasar {reviewed_cards} de {total_cards} cartas."},
    {"Ended the pass early.",
     "La pasada terminó antes de tiempo.",
     "A pasada rematou antes de tempo."},
    {"English",
     "Inglés",
     "Inglés"},
    {"Enter a percentage from 1 to 100.",
     "Introduce un porcentaje del 1 al 100.",
     "Introduce unha porcentaxe do 1 ao 100."},
    {"Enter a whole number greater than zero.",
     "Introduce un número entero mayor que cero.",
     "Introduce un número enteiro maior ca cero."},
    {"Estimated Re&call",
     "Re&cuerdo estimado",
     "Re&cordo estimado"},
    {"Exact",
     "Exacto",
     "Exacto"},
    {"Exam Mode",
     "Modo examen",
     "Modo exame"},
    {"Exam Summary",
     "Resumen del examen",
     "Resumo do exame"},
    {"Exam report\n"
     "\n"
     "Deck: {deck_path}\n"
     "Review database: {review_db_path}\n"
     "Started: {started_at}\n"
     "Finished: {finished_at}\n"
     "\n"
     "{summary}",
     "Informe de examen\n"
     "\n"
     "Mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "Inicio: {started_at}\n"
     "Fin: {finished_at}\n"
     "\n"
     "{summary}",
     "Informe de exame\n"
     "\n"
     "Mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "Inicio: {started_at}\n"
     "Fin: {finished_at}\n"
     "\n"
     "{summary}"},
    {"Exam size",
     "Tamaño del examen",
     "Tamaño do exame"},
    {"Exam summary\n"
     "\n"
     "Questions selected: {total_questions}\n"
     "Answers submitted: {submitted_answers}\n"
     "Correct answers: {correct_answers} ({correct_percentage}%)\n"
     "Exact matches: {exact_matches}\n"
     "Accepted non-exact answers: {accepted_non_exact}\n"
     "Incorrect answers: {incorrect_answers}\n"
     "Total time: {elapsed}\n"
     "Time per question: {time_per_question}\n"
     "Ended early: {ended_early}\n"
     "\n"
     "This exam did not change review history or scheduling.",
     "Resumen del examen\n"
     "\n"
     "Preguntas seleccionadas: {total_questions}\n"
     "Respuestas enviadas: {submitted_answers}\n"
     "Respuestas correctas: {correct_answers} ({correct_percentage}%)\n"
     "Coincidencias exactas: {exact_matches}\n"
     "Respuestas no exactas aceptadas: {accepted_non_exact}\n"
     "Respuestas incorrectas: {incorrect_answers}\n"
     "Tiempo total: {elapsed}\n"
     "Tiempo por pregunta: {time_per_question}\n"
     "Terminado antes de tiempo: {ended_early}\n"
     "\n"
     "Este examen no cambió el historial de repasos ni la programación.",
     "Resumo do exame\n"
     "\n"
     "Preguntas seleccionadas: {total_questions}\n"
     "Respostas enviadas: {submitted_answers}\n"
     "Respostas correctas: {correct_answers} ({correct_percentage}%)\n"
     "Coincidencias exactas: {exact_matches}\n"
     "Respostas non exactas aceptadas: {accepted_non_exact}\n"
     "Respostas incorrectas: {incorrect_answers}\n"
     "Tempo total: {elapsed}\n"
     "Tempo por pregunta: {time_per_question}\n"
     "Rematado antes de tempo: {ended_early}\n"
     "\n"
     "Este exame non cambiou o historial de repasos nin a programación."},
    {"Expected response",
     "Respuesta esperada",
     "Resposta esperada"},
    {"Fi&lter text",
     "Texto del fi&ltro",
     "Texto do fi&ltro"},
    {"Filter text",
     "Texto del filtro",
     "Texto do filtro"},
    {"Flag Card",
     "Marcar carta",
     "Marcar carta"},
    {"Flagged cards",
     "Cartas marcadas",
     "Cartas marcadas"},
    {"Force S&tart",
     "&Forzar inicio",
     "&Forzar inicio"},
    {"Force started a pass through all {total_cards} cards.",
     "Se forzó el inicio de una pasada por las {total_cards} cartas.",
     "Forzouse o inicio dunha pasada polas {total_cards} cartas."},
    {"Full",
     "Completas",
     "Completas"},
    {"Galician",
     "Gallego",
     "Galego"},
    {"Generated reverse cards cannot be edited yet.",
     "Las cartas inversas generadas aún no se pueden editar.",
     "As cartas inversas xeradas aínda non se poden editar."},
    {"Grade Exam Answer",
     "Calificar respuesta del examen",
     "Cualificar resposta do exame"},
    {"Guess before response.",
     "Estimación antes de la respuesta.",
     "Estimación antes da resposta."},
    {"Immediately; new card",
     "Inmediatamente; carta nueva",
     "Inmediatamente; carta nova"},
    {"Internal error",
     "Error interno",
     "Erro interno"},
    {"Language",
     "Idioma",
     "Idioma"},
    {"Lapses",
     "Fallos",
     "Fallos"},
    {"Last confidence rating",
     "Última valoración de confianza",
     "Última valoración de confianza"},
    {"Last only",
     "Solo la última",
     "Só a última"},
    {"Last recall rating",
     "Última valoración del recuerdo",
     "Última valoración do recordo"},
    {"Last review",
     "Último repaso",
     "Último repaso"},
    {"Learning Dashboard",
     "Panel de aprendizaje",
     "Panel de aprendizaxe"},
    {"Learning dashboard report\n"
     "\n"
     "Deck: {deck_path}\n"
     "Review database: {review_db_path}\n"
     "Generated: {generated_at}\n"
     "\n"
     "{dashboard}",
     "Informe del panel de aprendizaje\n"
     "\n"
     "Mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "Generado: {generated_at}\n"
     "\n"
     "{dashboard}",
     "Informe do panel de aprendizaxe\n"
     "\n"
     "Mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "Xerado: {generated_at}\n"
     "\n"
     "{dashboard}"},
    {"Lenient: Hard, Good, and Easy count as recalled",
     "Permisiva: Difícil, Bien y Fácil cuentan como recordadas",
     "Permisiva: Difícil, Ben e Fácil contan como recordadas"},
    {"Loaded {total_cards} cards. {phase_instruction}",
     "Se cargaron {total_cards} cartas. {phase_instruction}",
     "Cargáronse {total_cards} cartas. {phase_instruction}"},
    {"Make &Possible Cards Reversible",
     "Hacer reversibles las cartas &posibles",
     "Facer reversibles as cartas &posibles"},
    {"Make Cards Reversible",
     "Hacer reversibles las cartas",
     "Facer reversibles as cartas"},
    {"Make Selected Card Re&versible\tCtrl-R",
     "Hacer re&versible la carta seleccionada\tCtrl-R",
     "Facer re&versible a carta seleccionada\tCtrl-R"},
    {"Manual",
     "Manual",
     "Manual"},
    {"Mark Selected Card &Non-Reversible",
     "Marcar la carta seleccionada como &no reversible",
     "Marcar a carta seleccionada como &non reversible"},
    {"Memory state",
     "Estado de memoria",
     "Estado de memoria"},
    {"Metadata fields must be single lines.",
     "Los campos de metadatos deben ocupar una sola línea.",
     "Os campos de metadatos deben ocupar unha soa liña."},
    {"Minimise to system tray",
     "Minimizar a la bandeja del sistema",
     "Minimizar na bandexa do sistema"},
    {"Minimum cards per session",
     "Mínimo de cartas por sesión",
     "Mínimo de cartas por sesión"},
    {"Never",
     "Nunca",
     "Nunca"},
    {"New card.",
     "Carta nueva.",
     "Carta nova."},
    {"New cards",
     "Cartas nuevas",
     "Cartas novas"},
    {"Next scheduled review",
     "Próximo repaso programado",
     "Próximo repaso programado"},
    {"No",
     "No",
     "Non"},
    {"No (Ctrl+N)",
     "No (Ctrl+N)",
     "Non (Ctrl+N)"},
    {"No Cards Reviewed",
     "Ninguna carta repasada",
     "Ningunha carta repasada"},
    {"No Selected Card",
     "Ninguna carta seleccionada",
     "Ningunha carta seleccionada"},
    {"No answer entered",
     "No se introdujo ninguna respuesta",
     "Non se introduciu ningunha resposta"},
    {"No audio",
     "Sin audio",
     "Sen audio"},
    {"No card is selected.",
     "No hay ninguna carta seleccionada.",
     "Non hai ningunha carta seleccionada."},
    {"No cards are available for review.",
     "No hay cartas disponibles para repasar.",
     "Non hai cartas dispoñibles para repasar."},
    {"No cards are available to start a pass.",
     "No hay cartas disponibles para iniciar una pasada.",
     "Non hai cartas dispoñibles para iniciar unha pasada."},
    {"No cards are currently due. Increase the minimum cards per session in Options "
     "to review extra cards.",
     "Ahora no hay cartas pendientes. Aumenta el mínimo de cartas por sesión en "
     "Opciones para repasar cartas adicionales.",
     "Agora non hai cartas pendentes. Aumenta o mínimo de cartas por sesión en "
     "Opcións para repasar cartas adicionais."},
    {"No cards can currently be made reversible.",
     "Ahora mismo no se puede hacer reversible ninguna carta.",
     "Agora mesmo non se pode facer reversible ningunha carta."},
    {"No cards could be scheduled for this session. Minimum cards per session is "
     "{minimum_cards_per_session}.",
     "No se pudo programar ninguna carta para esta sesión. El mínimo de cartas por "
     "sesión es {minimum_cards_per_session}.",
     "Non se puido programar ningunha carta para esta sesión. O mínimo de cartas "
     "por sesión é {minimum_cards_per_session}."},
    {"No cards were reviewed in this pass.",
     "No se repasó ninguna carta en esta pasada.",
     "Non se repasou ningunha carta nesta pasada."},
    {"No datum is available to record.",
     "No hay ningún dato que registrar.",
     "Non hai ningún dato que rexistrar."},
    {"No deck is currently open.\n"
     "\n"
     "{error}\n"
     "\n"
     "Deck file: {deck_path}\n"
     "Review database: {review_db_path}\n"
     "\n"
     "Fix the file or folder permissions, close any program locking these files, or "
     "open another deck.",
     "No hay ningún mazo abierto.\n"
     "\n"
     "{error}\n"
     "\n"
     "Archivo de mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "\n"
     "Corrige los permisos del archivo o de la carpeta, cierra cualquier programa "
     "que esté bloqueando estos archivos o abre otro mazo.",
     "Non hai ningún mazo aberto.\n"
     "\n"
     "{error}\n"
     "\n"
     "Ficheiro de mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "\n"
     "Corrixe os permisos do ficheiro ou do cartafol, pecha calquera programa que "
     "estea a bloquear estes ficheiros ou abre outro mazo."},
    {"No flagged cards are available to review.",
     "No hay cartas marcadas disponibles para repasar.",
     "Non hai cartas marcadas dispoñibles para repasar."},
    {"Non-reversible cards",
     "Cartas no reversibles",
     "Cartas non reversibles"},
    {"None",
     "Ninguna",
     "Ningunha"},
    {"Not answered",
     "Sin estimación",
     "Sen estimación"},
    {"Not available",
     "No disponible",
     "Non dispoñible"},
    {"Not due cards",
     "Cartas no pendientes",
     "Cartas non pendentes"},
    {"Number of questions",
     "Número de preguntas",
     "Número de preguntas"},
    {"Number of reviews",
     "Número de repasos",
     "Número de repasos"},
    {"OK",
     "Aceptar",
     "Aceptar"},
    {"Off",
     "Desactivadas",
     "Desactivadas"},
    {"Old Backups Deleted",
     "Copias antiguas eliminadas",
     "Copias antigas eliminadas"},
    {"On session start",
     "Al empezar cada sesión",
     "Ao comezar cada sesión"},
    {"Open a deck file",
     "Abrir un archivo de mazo",
     "Abrir un ficheiro de mazo"},
    {"Opt&ions",
     "&Opciones",
     "Opc&ións"},
    {"Options",
     "Opciones",
     "Opcións"},
    {"Options.",
     "Opciones.",
     "Opcións."},
    {"Percentage of active cards",
     "Porcentaje de cartas activas",
     "Porcentaxe de cartas activas"},
    {"Play/Stop Audio (Ctrl+P)",
     "Reproducir/detener audio (Ctrl+P)",
     "Reproducir/deter audio (Ctrl+P)"},
    {"Project &Wiki",
     "&Wiki del proyecto",
     "&Wiki do proxecto"},
    {"Prompt",
     "Pregunta",
     "Pregunta"},
    {"Prompt guess required before feedback.",
     "Se necesita una estimación antes de la valoración.",
     "Precísase unha estimación antes da valoración."},
    {"Prompt required.",
     "La pregunta es obligatoria.",
     "A pregunta é obrigatoria."},
    {"Prompt; has audio",
     "Pregunta; tiene audio",
     "Pregunta; ten audio"},
    {"Properties for the current deck.",
     "Propiedades del mazo actual.",
     "Propiedades do mazo actual."},
    {"Question {current_question} of {total_questions}: {prompt}",
     "Pregunta {current_question} de {total_questions}: {prompt}",
     "Pregunta {current_question} de {total_questions}: {prompt}"},
    {"Ready to add cards.",
     "Listo para añadir cartas.",
     "Listo para engadir cartas."},
    {"Ready to start a new pass through {total_cards} cards.",
     "Listo para iniciar una nueva pasada por {total_cards} cartas.",
     "Listo para iniciar unha nova pasada por {total_cards} cartas."},
    {"Ready.",
     "Listo.",
     "Listo."},
    {"Recall",
     "Recuerdo",
     "Recordo"},
    {"Recall feedback.",
     "Valoración del recuerdo.",
     "Valoración do recordo."},
    {"Reclaim Database &Space",
     "Recupe&rar espacio de la base de datos",
     "Recuperar espa&zo da base de datos"},
    {"Reclaim Database Space",
     "Recuperar espacio de la base de datos",
     "Recuperar espazo da base de datos"},
    {"Reclaim unused space in the review database? This rewrites the database file "
     "and may take some time.",
     "¿Recuperar el espacio sin usar de la base de datos de repaso? Esto reescribe "
     "el archivo de la base de datos y puede tardar un tiempo.",
     "Recuperar o espazo sen usar da base de datos de repaso? Isto reescribe o "
     "ficheiro da base de datos e pode levar un tempo."},
    {"Reclaimed review database space.",
     "Se recuperó espacio de la base de datos de repaso.",
     "Recuperouse espazo da base de datos de repaso."},
    {"Recorded review {review_id} and completed all {total_cards} cards.",
     "Se registró el repaso {review_id} y se completaron las {total_cards} cartas.",
     "Rexistrouse o repaso {review_id} e completáronse as {total_cards} cartas."},
    {"Recorded review {review_id} for card {completed_index} of {total_cards}.",
     "Se registró el repaso {review_id} para la carta {completed_index} de {total_cards}.",
     "Rexistrouse o repaso {review_id} para a carta {completed_index} de {total_cards}."},
    {"Remove Card",
     "Eliminar carta",
     "Eliminar carta"},
    {"Remove Re&verse Card\tCtrl-R",
     "Eliminar carta in&versa\tCtrl-R",
     "Eliminar carta in&versa\tCtrl-R"},
    {"Remove Selected",
     "Eliminar seleccionada",
     "Eliminar seleccionada"},
    {"Remove the selected card?\n"
     "\n"
     "{prompt_preview}",
     "¿Eliminar la carta seleccionada?\n"
     "\n"
     "{prompt_preview}",
     "Eliminar a carta seleccionada?\n"
     "\n"
     "{prompt_preview}"},
    {"Remove the selected card?\n"
     "\n"
     "{prompt_preview}\n"
     "\n"
     "This card has a generated reverse card. Removing the parent card removes the "
     "reverse card from the prompt list too. The reverse review data remains in the "
     "database and can be recovered by restoring a deck backup that contains this parent card.",
     "¿Eliminar la carta seleccionada?\n"
     "\n"
     "{prompt_preview}\n"
     "\n"
     "Esta carta tiene una carta inversa generada. Al eliminar la carta original "
     "también se quita la carta inversa de la lista de preguntas. Los datos de "
     "repaso de la carta inversa se conservan en la base de datos y pueden "
     "recuperarse restaurando una copia de seguridad del mazo que contenga esta "
     "carta original.",
     "Eliminar a carta seleccionada?\n"
     "\n"
     "{prompt_preview}\n"
     "\n"
     "Esta carta ten unha carta inversa xerada. Ao eliminar a carta orixinal tamén "
     "se quita a carta inversa da lista de preguntas. Os datos de repaso da carta "
     "inversa consérvanse na base de datos e pódense recuperar restaurando unha "
     "copia de seguridade do mazo que conteña esta carta orixinal."},
    {"Remove the selected reverse card?\n"
     "\n"
     "{prompt_preview}\n"
     "\n"
     "This removes only the generated reverse direction. Its review data remains in "
     "the database and can be recovered by making the parent card reversible again.",
     "¿Eliminar la carta inversa seleccionada?\n"
     "\n"
     "{prompt_preview}\n"
     "\n"
     "Esto elimina solo la dirección inversa generada. Sus datos de repaso se "
     "conservan en la base de datos y pueden recuperarse volviendo a hacer "
     "reversible la carta original.",
     "Eliminar a carta inversa seleccionada?\n"
     "\n"
     "{prompt_preview}\n"
     "\n"
     "Isto elimina só a dirección inversa xerada. Os seus datos de repaso "
     "consérvanse na base de datos e pódense recuperar facendo de novo reversible a "
     "carta orixinal."},
    {"Removed card {removed_card_number}. {total_cards} cards.",
     "Se eliminó la carta {removed_card_number}. {total_cards} cartas.",
     "Eliminouse a carta {removed_card_number}. {total_cards} cartas."},
    {"Removed the last card. The deck is now empty.",
     "Se eliminó la última carta. El mazo está vacío.",
     "Eliminouse a última carta. O mazo está baleiro."},
    {"Repetitions",
     "Repeticiones",
     "Repeticións"},
    {"Report &Bug",
     "Informar de &error",
     "Informar dun &erro"},
    {"Response",
     "Respuesta",
     "Resposta"},
    {"Response required.",
     "La respuesta es obligatoria.",
     "A resposta é obrigatoria."},
    {"Response shown.",
     "Respuesta mostrada.",
     "Resposta amosada."},
    {"Response; has audio",
     "Respuesta; tiene audio",
     "Resposta; ten audio"},
    {"Reveal Response",
     "Mostrar respuesta",
     "Amosar resposta"},
    {"Reverse card removed. The parent card remains.",
     "Carta inversa eliminada. La carta original se conserva.",
     "Carta inversa eliminada. A carta orixinal consérvase."},
    {"Reverse cards",
     "Cartas inversas",
     "Cartas inversas"},
    {"Reversed cards",
     "Cartas inversas",
     "Cartas inversas"},
    {"Review Flagged",
     "Repasar marcadas",
     "Repasar marcadas"},
    {"Review Flagged &Cards",
     "Repasar &cartas marcadas",
     "Repasar &cartas marcadas"},
    {"Review Inexact Answer",
     "Revisar respuesta inexacta",
     "Revisar resposta inexacta"},
    {"Review Statistics",
     "Estadísticas del repaso",
     "Estatísticas do repaso"},
    {"Review activity:\n"
     "Stored answers: {review_events}\n"
     "Days with answers: {review_days}\n"
     "Average answers per active day: {average_reviews_per_review_day}\n"
     "Recorded passes: {review_passes}\n"
     "Answers in recorded passes: {questions_answered}\n"
     "Unique cards reviewed in recorded passes: {unique_cards_reviewed_in_passes}\n"
     "Average answers per recorded pass: {average_questions_per_pass}\n"
     "Total review time: {total_review_time}\n"
     "Average time per recorded pass: {average_time_per_pass}\n"
     "Average time per answer in recorded passes: "
     "{average_time_per_question}{older_answers_without_pass_timing_line}",
     "Actividad de repaso:\n"
     "Respuestas guardadas: {review_events}\n"
     "Días con respuestas: {review_days}\n"
     "Media de respuestas por día activo: {average_reviews_per_review_day}\n"
     "Pasadas registradas: {review_passes}\n"
     "Respuestas en pasadas registradas: {questions_answered}\n"
     "Cartas distintas repasadas en pasadas registradas: {unique_cards_reviewed_in_passes}\n"
     "Media de respuestas por pasada registrada: {average_questions_per_pass}\n"
     "Tiempo total de repaso: {total_review_time}\n"
     "Tiempo medio por pasada registrada: {average_time_per_pass}\n"
     "Tiempo medio por respuesta en pasadas registradas: "
     "{average_time_per_question}{older_answers_without_pass_timing_line}",
     "Actividade de repaso:\n"
     "Respostas gardadas: {review_events}\n"
     "Días con respostas: {review_days}\n"
     "Media de respostas por día activo: {average_reviews_per_review_day}\n"
     "Pasadas rexistradas: {review_passes}\n"
     "Respostas en pasadas rexistradas: {questions_answered}\n"
     "Cartas distintas repasadas en pasadas rexistradas: {unique_cards_reviewed_in_passes}\n"
     "Media de respostas por pasada rexistrada: {average_questions_per_pass}\n"
     "Tempo total de repaso: {total_review_time}\n"
     "Tempo medio por pasada rexistrada: {average_time_per_pass}\n"
     "Tempo medio por resposta en pasadas rexistradas: "
     "{average_time_per_question}{older_answers_without_pass_timing_line}"},
    {"Review database backups",
     "Copias de seguridad de la base de datos de repaso",
     "Copias de seguridade da base de datos de repaso"},
    {"Review database backups are off. Make sure you have a backup if you are concerned.",
     "Las copias de seguridad de la base de datos de repaso están desactivadas. Si "
     "te preocupa, asegúrate de tener una copia de seguridad.",
     "As copias de seguridade da base de datos de repaso están desactivadas. Se che "
     "preocupa, asegúrate de ter unha copia de seguridade."},
    {"Review database backups are off. This process is irreversible.",
     "Las copias de seguridad de la base de datos de repaso están desactivadas. "
     "Este proceso es irreversible.",
     "As copias de seguridade da base de datos de repaso están desactivadas. Este "
     "proceso é irreversible."},
    {"Review history",
     "Historial de repasos",
     "Historial de repasos"},
    {"Review report\n"
     "\n"
     "Deck: {deck_path}\n"
     "Review database: {review_db_path}\n"
     "Started: {started_at}\n"
     "Finished: {finished_at}\n"
     "\n"
     "{summary}",
     "Informe de repaso\n"
     "\n"
     "Mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "Inicio: {started_at}\n"
     "Fin: {finished_at}\n"
     "\n"
     "{summary}",
     "Informe de repaso\n"
     "\n"
     "Mazo: {deck_path}\n"
     "Base de datos de repaso: {review_db_path}\n"
     "Inicio: {started_at}\n"
     "Fin: {finished_at}\n"
     "\n"
     "{summary}"},
    {"Review statistics.",
     "Estadísticas del repaso.",
     "Estatísticas do repaso."},
    {"Save &Report",
     "Guardar &informe",
     "Gardar &informe"},
    {"Saved exam report: {path}",
     "Informe de examen guardado: {path}",
     "Informe de exame gardado: {path}"},
    {"Saved learning dashboard report: {path}",
     "Informe del panel de aprendizaje guardado: {path}",
     "Informe do panel de aprendizaxe gardado: {path}"},
    {"Saved review report: {path}",
     "Informe de repaso guardado: {path}",
     "Informe de repaso gardado: {path}"},
    {"Schedule last recall rating",
     "Última valoración del recuerdo según la programación",
     "Última valoración do recordo segundo a programación"},
    {"Schedule last reviewed",
     "Último repaso según la programación",
     "Último repaso segundo a programación"},
    {"Scheduled days",
     "Días programados",
     "Días programados"},
    {"Scheduled now: 0. No cards are due.",
     "Programadas ahora: 0. No hay cartas pendientes.",
     "Programadas agora: 0. Non hai cartas pendentes."},
    {"Scheduled now: unknown.",
     "Programadas ahora: desconocido.",
     "Programadas agora: descoñecido."},
    {"Scheduled now: {scheduled_cards} ({due_cards}).",
     "Programadas ahora: {scheduled_cards} ({due_cards}).",
     "Programadas agora: {scheduled_cards} ({due_cards})."},
    {"Scheduled now: {scheduled_cards}.",
     "Programadas ahora: {scheduled_cards}.",
     "Programadas agora: {scheduled_cards}."},
    {"Scrub Review &Database",
     "Depurar la base de &datos de repaso",
     "Limpar a base de &datos de repaso"},
    {"Scrub Review Database",
     "Depurar la base de datos de repaso",
     "Limpar a base de datos de repaso"},
    {"Sound notifications",
     "Avisos sonoros",
     "Avisos sonoros"},
    {"Spanish",
     "Español",
     "Español"},
    {"Stability",
     "Estabilidad",
     "Estabilidade"},
    {"Standard cards",
     "Cartas estándar",
     "Cartas estándar"},
    {"Start E&xam",
     "Iniciar e&xamen",
     "Iniciar e&xame"},
    {"Start Exam",
     "Iniciar examen",
     "Iniciar exame"},
    {"Started a pass through {total_cards} cards.",
     "Se inició una pasada por {total_cards} cartas.",
     "Iniciouse unha pasada por {total_cards} cartas."},
    {"State",
     "Estado",
     "Estado"},
    {"Stored schedule",
     "Programación guardada",
     "Programación gardada"},
    {"Strict: Good and Easy count as recalled",
     "Estricta: Bien y Fácil cuentan como recordadas",
     "Estrita: Ben e Fácil contan como recordadas"},
    {"Su&spend Selected Card",
     "&Suspender carta seleccionada",
     "&Suspender carta seleccionada"},
    {"Submit Answer",
     "Enviar respuesta",
     "Enviar resposta"},
    {"Summary",
     "Resumen",
     "Resumo"},
    {"Suspended cards",
     "Cartas suspendidas",
     "Cartas suspendidas"},
    {"The bug report page could not be opened:\n"
     "\n"
     "{url}",
     "No se pudo abrir la página de informe de errores:\n"
     "\n"
     "{url}",
     "Non se puido abrir a páxina de informe de erros:\n"
     "\n"
     "{url}"},
    {"The compiled user guide was not found:\n"
     "\n"
     "{path}",
     "No se encontró la guía del usuario compilada:\n"
     "\n"
     "{path}",
     "Non se atopou a guía do usuario compilada:\n"
     "\n"
     "{path}"},
    {"The deck file was changed by another program. Reopen the deck before changing its cards.",
     "Otro programa modificó el archivo de mazo. Vuelve a abrir el mazo antes de cambiar sus "
     "cartas.",
     "Outro programa modificou o ficheiro de mazo. Volve abrir o mazo antes de cambiar as súas "
     "cartas."},
    {"The deck file {path} was changed by another program after Velmor read it.\n"
     "\n"
     "The requested change was not saved, so that the other program's changes are kept. "
     "Reopen the deck to go on with the file as it is now.",
     "Otro programa modificó el archivo de mazo {path} después de que Velmor lo leyera.\n"
     "\n"
     "El cambio solicitado no se guardó, para conservar los cambios del otro programa. "
     "Vuelve a abrir el mazo para seguir con el archivo tal como está ahora.",
     "Outro programa modificou o ficheiro de mazo {path} despois de que Velmor o lese.\n"
     "\n"
     "O cambio solicitado non se gardou, para conservar os cambios do outro programa. "
     "Volve abrir o mazo para seguir co ficheiro tal como está agora."},
    {"The project wiki could not be opened:\n"
     "\n"
     "{url}",
     "No se pudo abrir la wiki del proyecto:\n"
     "\n"
     "{url}",
     "Non se puido abrir a wiki do proxecto:\n"
     "\n"
     "{url}"},
    {"The retained review database backup will be overwritten before this change.",
     "La copia de seguridad conservada de la base de datos de repaso se "
     "sobrescribirá antes de este cambio.",
     "A copia de seguridade conservada da base de datos de repaso sobrescribirase "
     "antes deste cambio."},
    {"The selected deck file does not exist.\n"
     "\n"
     "Create an empty deck there?\n"
     "\n"
     "{deck_path}",
     "El archivo de mazo seleccionado no existe.\n"
     "\n"
     "¿Crear allí un mazo vacío?\n"
     "\n"
     "{deck_path}",
     "O ficheiro de mazo seleccionado non existe.\n"
     "\n"
     "Crear alí un mazo baleiro?\n"
     "\n"
     "{deck_path}"},
    {"The user guide could not be opened:\n"
     "\n"
     "{path}",
     "No se pudo abrir la guía del usuario:\n"
     "\n"
     "{path}",
     "Non se puido abrir a guía do usuario:\n"
     "\n"
     "{path}"},
    {"There is no bulk reversal to undo.",
     "No hay ninguna reversión en bloque que deshacer.",
     "Non hai ningunha reversión en bloque que desfacer."},
    {"There is no selected card to edit.",
     "No hay ninguna carta seleccionada para editar.",
     "Non hai ningunha carta seleccionada para editar."},
    {"There is no selected card to remove.",
     "No hay ninguna carta seleccionada para eliminar.",
     "Non hai ningunha carta seleccionada para eliminar."},
    {"This answer was not exact.",
     "Esta respuesta no era exacta.",
     "Esta resposta non era exacta."},
    {"This card cannot be reversed because another card has the same response.",
     "Esta carta no se puede invertir porque otra carta tiene la misma respuesta.",
     "Esta carta non se pode inverter porque outra carta ten a mesma resposta."},
    {"This card is marked non-reversible.",
     "Esta carta está marcada como no reversible.",
     "Esta carta está marcada como non reversible."},
    {"Title",
     "Título",
     "Título"},
    {"Total cards",
     "Total de cartas",
     "Total de cartas"},
    {"URL",
     "URL",
     "URL"},
    {"Un&flag Current Card\tCtrl-F",
     "Des&marcar carta actual\tCtrl-F",
     "Des&marcar carta actual\tCtrl-F"},
    {"Un&flag Selected Card\tCtrl-F",
     "Des&marcar carta seleccionada\tCtrl-F",
     "Des&marcar carta seleccionada\tCtrl-F"},
    {"Unable to start review. {error}",
     "No se puede iniciar el repaso. {error}",
     "Non se pode iniciar o repaso. {error}"},
    {"Undo Last B&ulk Reversal",
     "Deshacer la última reversión en &bloque",
     "Desfacer a última reversión en &bloque"},
    {"Undo Last Bulk Reversal",
     "Deshacer la última reversión en bloque",
     "Desfacer a última reversión en bloque"},
    {"Unflag Card",
     "Desmarcar carta",
     "Desmarcar carta"},
    {"Unsu&spend Selected Card",
     "Quitar la &suspensión de la carta seleccionada",
     "Quitar a &suspensión da carta seleccionada"},
    {"Value",
     "Valor",
     "Valor"},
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
    {"Warning: could not back up review database {review_db_path} to {backup_dir}: {error}\n"
     "\n"
     "Review can continue, but the retained database backup was not refreshed.",
     "Aviso: no se pudo hacer la copia de seguridad de la base de datos de repaso "
     "{review_db_path} en {backup_dir}: {error}\n"
     "\n"
     "El repaso puede continuar, pero la copia de seguridad conservada de la base "
     "de datos no se actualizó.",
     "Aviso: non se puido facer a copia de seguridade da base de datos de repaso "
     "{review_db_path} en {backup_dir}: {error}\n"
     "\n"
     "O repaso pode continuar, pero a copia de seguridade conservada da base de "
     "datos non se actualizou."},
    {"Warning: could not preview scheduled cards: {error}",
     "Aviso: no se pudo obtener la vista previa de las cartas programadas: {error}",
     "Aviso: non se puido obter a vista previa das cartas programadas: {error}"},
    {"Warning: could not record the review pass summary in {review_db_path}: {error}\n"
     "\n"
     "Individual card answers were recorded, but the pass-level summary may be "
     "missing from later analysis.",
     "Aviso: no se pudo registrar el resumen de la pasada de repaso en "
     "{review_db_path}: {error}\n"
     "\n"
     "Las respuestas de cada carta se registraron, pero puede faltar el resumen de "
     "la pasada en análisis posteriores.",
     "Aviso: non se puido rexistrar o resumo da pasada de repaso en "
     "{review_db_path}: {error}\n"
     "\n"
     "As respostas de cada carta rexistráronse, pero pode faltar o resumo da pasada "
     "en análises posteriores."},
    {"Warning: old deck backups could not be pruned: {error}",
     "Aviso: no se pudieron eliminar las copias de seguridad antiguas del mazo: {error}",
     "Aviso: non se puideron eliminar as copias de seguridade antigas do mazo: {error}"},
    {"When Velmor is in the system tray",
     "Cuando Velmor está en la bandeja del sistema",
     "Cando Velmor está na bandexa do sistema"},
    {"When Velmor is visible",
     "Cuando Velmor está visible",
     "Cando Velmor está visible"},
    {"Yes",
     "Sí",
     "Si"},
    {"Yes (Ctrl+Y)",
     "Sí (Ctrl+Y)",
     "Si (Ctrl+Y)"},
    {"Your answer",
     "Tu respuesta",
     "A túa resposta"},
    {"deferred",
     "aplazada",
     "adiada"},
    {"docs/user-guide.html",
     "docs/user-guide-es.html",
     "docs/user-guide-gl.html"},
    {"flagged",
     "marcada",
     "marcada"},
    {"has reverse",
     "tiene inversa",
     "ten inversa"},
    {"https://velmor.example.org/velmor.cgi/tktnew",
     "https://velmor.example.org/velmor.cgi/tktnew",
     "https://velmor.example.org/velmor.cgi/tktnew"},
    {"https://velmor.example.org/velmor.cgi/wiki?name=home",
     "https://velmor.example.org/velmor.cgi/wiki?name=home-es",
     "https://velmor.example.org/velmor.cgi/wiki?name=home-gl"},
    {"in {duration} ({timestamp})",
     "en {duration} ({timestamp})",
     "en {duration} ({timestamp})"},
    {"learning",
     "aprendizaje",
     "aprendizaxe"},
    {"new",
     "nueva",
     "nova"},
    {"no",
     "no",
     "non"},
    {"non-reversible",
     "no reversible",
     "non reversible"},
    {"normal",
     "normal",
     "normal"},
    {"over-confident by {difference}",
     "exceso de confianza de {difference}",
     "exceso de confianza de {difference}"},
    {"percentage points",
     "puntos porcentuales",
     "puntos porcentuais"},
    {"relearning",
     "reaprendizaje",
     "reaprendizaxe"},
    {"reverse",
     "inversa",
     "inversa"},
    {"review",
     "repaso",
     "repaso"},
    {"suspended",
     "suspendida",
     "suspendida"},
    {"under-confident by {difference}",
     "falta de confianza de {difference}",
     "falta de confianza de {difference}"},
    {"within target",
     "dentro del objetivo",
     "dentro do obxectivo"},
    {"yes",
     "sí",
     "si"},
    {"{confidence}: target {target}; observed {observed}; answers: {answers}; {status}",
     "{confidence}: objetivo {target}; observado {observed}; respuestas: {answers}; {status}",
     "{confidence}: obxectivo {target}; observado {observed}; respostas: {answers}; {status}"},
    {"{duration} ago ({timestamp})",
     "hace {duration} ({timestamp})",
     "hai {duration} ({timestamp})"},
    {"{last_status} Card {card_number} of {total_cards}. {phase_instruction}",
     "{last_status} Carta {card_number} de {total_cards}. {phase_instruction}",
     "{last_status} Carta {card_number} de {total_cards}. {phase_instruction}"},
    {"{lower} to {upper}",
     "de {lower} a {upper}",
     "de {lower} a {upper}"},
    {"{opening}\n"
     "\n"
     "Cards already reversible, cards marked non-reversible, and cards with "
     "duplicate responses are excluded.",
     "{opening}\n"
     "\n"
     "Se excluyen las cartas que ya son reversibles, las marcadas como no "
     "reversibles y las que tienen respuestas duplicadas.",
     "{opening}\n"
     "\n"
     "Exclúense as cartas que xa son reversibles, as marcadas como non reversibles "
     "e as que teñen respostas duplicadas."},
    {"{opening}\n"
     "\n"
     "Parent cards and review history will be kept.",
     "{opening}\n"
     "\n"
     "Se conservarán las cartas originales y el historial de repasos.",
     "{opening}\n"
     "\n"
     "Conservaranse as cartas orixinais e o historial de repasos."},
    {"{opening}\n"
     "\n"
     "Unique cards reviewed: {unique_reviewed_cards}\n"
     "Questions answered: {reviewed_cards} of {total_cards}\n"
     "Total time: {total_time}\n"
     "Time per question: {time_per_question}\n"
     "Time per unique card: {time_per_unique_card}\n"
     "\n"
     "Before response:\n"
     "Not answered: {not_answered_count}\n"
     "1. Don't know: {dont_know_count}\n"
     "2. Probably don't know: {probably_dont_know_count}\n"
     "3. Probably know: {probably_know_count}\n"
     "4. Certainly know: {certainly_know_count}\n"
     "\n"
     "Recall feedback:\n"
     "1. Again: {again_count}\n"
     "2. Hard: {hard_count}\n"
     "3. Good: {good_count}\n"
     "4. Easy: {easy_count}",
     "{opening}\n"
     "\n"
     "Cartas distintas repasadas: {unique_reviewed_cards}\n"
     "Preguntas respondidas: {reviewed_cards} de {total_cards}\n"
     "Tiempo total: {total_time}\n"
     "Tiempo por pregunta: {time_per_question}\n"
     "Tiempo por carta distinta: {time_per_unique_card}\n"
     "\n"
     "Antes de la respuesta:\n"
     "Sin estimación: {not_answered_count}\n"
     "1. No lo sé: {dont_know_count}\n"
     "2. Probablemente no lo sé: {probably_dont_know_count}\n"
     "3. Probablemente lo sé: {probably_know_count}\n"
     "4. Seguro que lo sé: {certainly_know_count}\n"
     "\n"
     "Valoración del recuerdo:\n"
     "1. Otra vez: {again_count}\n"
     "2. Difícil: {hard_count}\n"
     "3. Bien: {good_count}\n"
     "4. Fácil: {easy_count}",
     "{opening}\n"
     "\n"
     "Cartas distintas repasadas: {unique_reviewed_cards}\n"
     "Preguntas respondidas: {reviewed_cards} de {total_cards}\n"
     "Tempo total: {total_time}\n"
     "Tempo por pregunta: {time_per_question}\n"
     "Tempo por carta distinta: {time_per_unique_card}\n"
     "\n"
     "Antes da resposta:\n"
     "Sen estimación: {not_answered_count}\n"
     "1. Non o sei: {dont_know_count}\n"
     "2. Probablemente non o sei: {probably_dont_know_count}\n"
     "3. Probablemente o sei: {probably_know_count}\n"
     "4. Seguro que o sei: {certainly_know_count}\n"
     "\n"
     "Valoración do recordo:\n"
     "1. Outra vez: {again_count}\n"
     "2. Difícil: {hard_count}\n"
     "3. Ben: {good_count}\n"
     "4. Fácil: {easy_count}"},
};
// clang-format on

static_assert(std::ranges::adjacent_find(kEntries, std::ranges::greater_equal{},
                                         &CatalogueEntry::english) == std::end(kEntries),
              "catalogue keys must be unique and in byte order");

// The order check above cannot notice an entry that is lost, because a sorted table with one row
// missing is still sorted; this count can. Adding or removing an entry therefore means changing
// the number in the same edit, or the build stops. Neither check looks at the Spanish or Galician
// texts, so a wrong or empty translation passes both.
static_assert(std::size(kEntries) == 372);

}  // namespace

// The lookup in catalogue.cpp runs its binary search over this span, so a new entry has to go in
// at its byte-order place, not at the end or by dictionary order: "Velmor\n..." comes before
// "Velmor Review", which comes before "Velmor deck", since a newline sorts below a space and upper
// case below lower case. With 372 entries a search needs at most nine key comparisons, plus one
// test for equality. A pointer found this way points into the table itself, which lasts as long as
// the program, so callers may keep it and must not free it.
std::span<const CatalogueEntry> catalogue_entries() {
  // The array converts to a span that takes its length from the array's type, so no size has to be
  // kept in step here and no entry is copied. The array has internal linkage, which makes this
  // function the way in for other source files.
  return kEntries;
}

}  // namespace velmor
