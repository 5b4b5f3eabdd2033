#!/usr/bin/env node
// Renders a ZPL label to PNG without a printer or an online service, so the
// tests and the demo can look at (and scan) what the station sends to the
// label printer.
//
//   node render.mjs in.zpl out.png [--dpmm 8] [--width 4] [--height 3]
//
// `in.zpl` may be "-" for standard input. Width and height are the label
// stock in inches (the printer driver's unit); --dpmm is the print head's
// dots per millimetre (8 = 203 dpi, 12 = 300 dpi). A job with several
// labels writes the first to out.png and the next ones to out-2.png,
// out-3.png, ...; every file written is printed on standard output.
// Anything that is not a rendered label exits non-zero with the reason on
// standard error.
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const USO = "usage: node render.mjs in.zpl|- out.png [--dpmm 8] [--width 4] [--height 3]";
const MM_POR_POLEGADA = 25.4;
const ASSINATURA_PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function falha(mensagem, codigo = 1) {
  process.stderr.write(`zpl-render: ${mensagem}\n`);
  process.exit(codigo);
}

function argumentos(argv) {
  const posicionais = [];
  const opcoes = { dpmm: 8, width: 4, height: 3 };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === "-h" || a === "--help") {
      process.stdout.write(`${USO}\n`);
      process.exit(0);
    }
    const m = /^--(dpmm|width|height)(?:=(.*))?$/.exec(a);
    if (m) {
      const texto = m[2] ?? argv[++i];
      const valor = Number(texto);
      if (texto === undefined || texto === "" || !Number.isFinite(valor) || valor <= 0) {
        falha(`--${m[1]} needs a positive number, got ${JSON.stringify(texto ?? "")}\n${USO}`, 2);
      }
      opcoes[m[1]] = valor;
    } else if (a.startsWith("--")) {
      falha(`unknown option ${a}\n${USO}`, 2);
    } else {
      posicionais.push(a);
    }
  }
  if (posicionais.length !== 2) falha(USO, 2);
  return { entrada: posicionais[0], saida: posicionais[1], ...opcoes };
}

// Labels come from the station as bytes in the printer's code page, or as
// UTF-8 when the format selects it (^CI28). The renderer takes text, so
// 8-bit bytes are read the way the printer would read them: the upper half
// of Code Page 850 for the default and ^CI0-^CI13, of Windows-1252 for
// ^CI27; the text then goes on as UTF-8 (^CI28). An accented word the
// printer would garble shows garbled on the image too.
const CP850_ALTA = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00ad±‗¾¶§÷¸°¨·¹³²■\u00a0";

function decodifica(trecho, pagina) {
  if (pagina === "cp850") {
    let texto = "";
    for (const ch of trecho) {
      const b = ch.charCodeAt(0);
      texto += b < 0x80 ? ch : CP850_ALTA[b - 0x80];
    }
    return texto;
  }
  if (pagina === "windows-1252") {
    try {
      return new TextDecoder("windows-1252").decode(Buffer.from(trecho, "latin1"));
    } catch {
      // a Node.js without that decoder: Latin-1 differs only in 0x80-0x9F
    }
  }
  return trecho;
}

function textoZpl(bytes) {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    // not UTF-8: 8-bit text in the printer's code page
  }
  let pagina = "cp850";
  let texto = "";
  for (const trecho of bytes.toString("latin1").split(/(\^CI\d+)/i)) {
    const ci = /^\^CI(\d+)$/i.exec(trecho);
    if (!ci) {
      texto += decodifica(trecho, pagina);
      continue;
    }
    const n = Number(ci[1]);
    pagina = n <= 13 ? "cp850" : n === 27 ? "windows-1252" : "latin1";
    texto += "^CI28";
  }
  return texto.replace(/\^XA/gi, "^XA^CI28");
}

function nomeDaEtiqueta(saida, i) {
  if (i === 0) return saida;
  const ext = path.extname(saida);
  return `${saida.slice(0, saida.length - ext.length)}-${i + 1}${ext || ".png"}`;
}

const opcoes = argumentos(process.argv.slice(2));

let bytes;
try {
  bytes = opcoes.entrada === "-" ? readFileSync(0) : readFileSync(opcoes.entrada);
} catch (e) {
  falha(`cannot read ${opcoes.entrada}: ${e.message}`);
}
const zpl = textoZpl(bytes);
const origem = opcoes.entrada === "-" ? "standard input" : opcoes.entrada;
// The renderer skips what it does not know and would draw a blank label for
// a stray or truncated job; a job the printer would not print is an error.
if (!/\^XA/i.test(zpl)) falha(`no label in ${origem}: no ^XA start of format`);
if (!/\^XZ/i.test(zpl)) falha(`unterminated label in ${origem}: no ^XZ end of format`);

let imagens;
try {
  // The library is a WebAssembly build loaded on import: import it only once
  // the arguments are known to be good.
  const { ready } = await import("zpl-renderer-js");
  const { api } = await ready;
  imagens = await api.zplToBase64MultipleAsync(
    zpl,
    opcoes.width * MM_POR_POLEGADA,
    opcoes.height * MM_POR_POLEGADA,
    opcoes.dpmm,
  );
} catch (e) {
  falha(`cannot render ${origem}: ${e?.message ?? e}`);
}
if (!Array.isArray(imagens) || imagens.length === 0) falha(`no label rendered from ${origem}`);

const escritos = [];
for (const [i, base64] of imagens.entries()) {
  const png = Buffer.from(base64, "base64");
  if (png.length < ASSINATURA_PNG.length || !png.subarray(0, ASSINATURA_PNG.length).equals(ASSINATURA_PNG)) {
    falha(`label ${i + 1} of ${origem} did not render to a PNG image`);
  }
  const destino = nomeDaEtiqueta(opcoes.saida, i);
  try {
    writeFileSync(destino, png);
  } catch (e) {
    falha(`cannot write ${destino}: ${e.message}`);
  }
  escritos.push(destino);
}
process.stdout.write(`${escritos.join("\n")}\n`);
// The WebAssembly runtime keeps timers alive after the work is done.
process.exit(0);
