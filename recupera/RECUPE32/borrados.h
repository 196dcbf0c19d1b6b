// recupera: the deletion groups, each a fixed list of files or statements, used by the deletion
// commands of the menu and by the return to zero. Names are relative to the current directory,
// the installation.
#pragma once

void ceros_domicilio();          ///< the delivery customers' history, accounts and authorizations
void borra_cuentas_abiertas();   ///< the accounts of "qvcore.dta" not yet paid
void borra_logs();               ///< every "*.log", read-only ones too
void borra_kardex();             ///< the stock cards "*.ka?"
void borra_personas();           ///< suppliers and customers
void borra_documentos();         ///< the document files (kept in "RESPRECU" while guarda_borrados)
void borra_cortes();             ///< cut archives, mailboxes and temporary files
void borra_reportes();           ///< "*.wks" (read-only ones too) and "*.csv"
void borra_usuarios_marcados();  ///< the users the point of sale marked to be deleted
void borra_term_trans();         ///< a transaction terminal's articles, costs and inventory
/// "0.caj" with its two lines "No heredado"; a file that cannot be created is fatal at `linea`.
void marcador_caj(int linea);
