@echo off
rem TEST FIXTURE: stand-in of the remote-support batch file; notes its command line.
if "%INVOCACIONES%"=="" (echo RSUPB %*>>"%~dp0invocaciones.txt") else (echo RSUPB %*>>"%INVOCACIONES%")
