// vexo: numbers of the menu window (dialog 102), its menu (101) and its commands. Shared by the
// resource script, the window and the menu table.
#pragma once

#define DLG_VEXO 102
#define MENU_VEXO 101

// Menu commands.
#define CMD_ARTICULOS_ARBOL 40002
#define CMD_ARTICULOS_DISCO 40003
#define CMD_INV_DISCO 40006
#define CMD_INV_ARBOL 40007
#define CMD_SALIR 40008
#define CMD_DEBUG 40009
#define CMD_FF 40010
#define CMD_RECETAS 40011
#define CMD_CORTE_ARBOL 40013
#define CMD_CORTE_DISCO 40014
#define CMD_CUENTAS_DISCO 40017
#define CMD_CUENTAS_ARBOL 40018
#define CMD_MOD_PROGRAMADOS 40020
#define CMD_MOD_ASIGNADOS 40021
#define CMD_FOLIOS 40022
#define CMD_USUARIOS 40023
#define CMD_CANCELACIONES 40025
#define CMD_VENTA_MESAS 40026
#define CMD_TRANSACCIONES 40027
