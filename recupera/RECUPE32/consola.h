// recupera: the small dialogues every menu command uses.
#pragma once

/// "Presione cualquier tecla para continuar...", one key without echo, then "\n\n".
void pausa();

/// Yes/No message box owned by the console window, with a question-mark icon; true for Yes.
bool confirma(const char* titulo, const char* pregunta);
