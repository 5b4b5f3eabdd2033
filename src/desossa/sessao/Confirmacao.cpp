// The confirmation of a weighing: the refusals on the way (the checks
// themselves are in ValidacoesConfirmacao.cpp), the split of a hook rail
// into pieces, the recording in one transaction and the screen's way back
// to the next unit.
#include <QCoreApplication>
#include <QDateTime>
#include <cmath>
#include <stdexcept>

#include "database/Errors.h"
#include "desossa/ConfirmacaoSql.h"
#include "desossa/ExigenciasDestino.h"
#include "desossa/ExigenciasDestinoSql.h"
#include "desossa/PesagemDesossaDetalheSql.h"
#include "desossa/PesagemDesossaDetalhe.h"
#include "desossa/leitura/RastreabilidadeSql.h"
#include "desossa/sessao/RecusaConfirmacao.h"
#include "forms/Dialogs.h"
#include "forms/Mensagens.h"

namespace kavro {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::PesagemDesossaDetalhe)
};
}  // namespace

namespace {

double numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Gives null for a row past the end, a missing column or a null value, so an empty result reads as
// 0 through numero and as empty through texto.
QVariant campo(const db::Result& r, const char* coluna, int linha = 0) {
  const int k = r.columnIndex(QLatin1String(coluna));
  return linha >= r.rowCount() || k < 0 || r.isNull(linha, k) ? QVariant() : r.value(linha, k);
}

// "##,##0.00"
QString formata2(double v) {
  // Example: 12345.678 gives "12345.68", the dot is at 5, a comma goes in at 2, and the result is
  // "12,345.68". A value that rounds to "0.00", such as -0.001, gets no sign.
  QString t = QString::number(std::abs(v), 'f', 2);
  const qsizetype ponto = t.indexOf(u'.');
  // Commas are inserted from right to left, so each insertion leaves the earlier positions
  // unchanged. 1234567.8 becomes "1234,567.80" and then "1,234,567.80".
  for (qsizetype i = ponto - 3; i > 0; i -= 3) t.insert(i, u',');
  return v < 0 && t != QLatin1String("0.00") ? QStringLiteral("-") + t : t;
}

// General number format: up to 15 significant digits, no trailing zeros.
QString geral(double v) { return QString::number(v, 'g', 15); }

// Kilograms as whole grams: the scale's thousandths must not drift (2.3 kg
// is 2300 g, not 2299).
qint64 gramas(double kg) { return std::llround(kg * 1000.0); }


using Recusa = sessao::RecusaConfirmacao;

void avisa(const QString& texto, MsgKind tipo) {
  MessageRequest r;
  // Any kind other than Error, Information included, is captioned "Atenção".
  r.caption = tipo == MsgKind::Error ? Tr::tr("Erro") : Tr::tr("Atenção");
  r.text = texto;
  r.kind = tipo;
  r.buttons = BtnOk;
  r.defaultButton = BtnOk;
  dialogs().message(r);
}

}  // namespace

// v_erro is always set. erroUSB is set only in modo_ 2 or 3 with the label switch on and an "L"
// reader, and erroEtqGancheira only while a hook label is being read. finalConfirmacao reads
// v_erro and erroUSB to re-arm a request-reply scale.
void PesagemDesossaDetalhe::marcaErro() {
  v_erro = true;
  if ((modo_ == 2 || modo_ == 3) && c(QStringLiteral("CheckBox2")).marcado &&
      parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("L"))
    erroUSB = true;
  if (lendo_gancheira) erroEtqGancheira = true;
}

void PesagemDesossaDetalhe::reabreAposReconexao() {
  // the datasets were read again by the reconnection; the grid and the
  // totals show the new session's view of the order
  reconexoesVistas_ = db_.reconexoes();
  try {
    AtualizaGrids();
  } catch (const std::exception&) {
  }
}

// An installed confirmacao handler replaces the whole flow, and no avisa runs after it. Only the
// three database failures below are caught here; refusals end inside confirma, and other errors
// propagate.
void PesagemDesossaDetalhe::B_ConfirmaClick(OrigemConfirmacao origem) {
  parada_->atividade();  // a weighing is the operator at work, from the scale too
  if (confirmacao) {
    confirmacao(origem);
    return;
  }
  // The database failed before anything of the weighing was written (the
  // recording handles its own): the operator is told that, not a scale
  // routine's error, and the session comes back by itself when it can.
  auto naoGravada = [this](const QString& porque, bool reconectar) {
    QString texto = porque + QStringLiteral("\n") + Tr::tr("A pesagem não foi gravada.");
    if (reconectar) {
      if (db_.reconecta()) {
        reabreAposReconexao();
        texto += QStringLiteral("\n") + Tr::tr("Conexão restabelecida: pese novamente.");
      } else {
        texto += QStringLiteral("\n") + db_.erroReconexao();
      }
    }
    TocarSom(1);
    v_erro = true;
    kavro::avisa(texto, MsgKind::Error);
  };
  // Rolls back whatever transaction is still open, and ignores any failure of the rollback itself,
  // because the session may already be gone.
  auto encerraTransacao = [this] {
    try {
      if (!db_.connected()) return;
      db::Connection& con = db_.connection();
      if (con.inTransaction()) con.rollback();
    } catch (const std::exception&) {
    }
  };
  try {
    db_.connection();  // a session known lost is re-established here
    if (db_.reconexoes() != reconexoesVistas_) reabreAposReconexao();
    confirma(origem);
  } catch (const db::ConnectionFailure& e) {
    encerraTransacao();
    // Only a lost connection tries to reconnect. Lock and statement timeouts report the failure
    // and leave the session as it is.
    naoGravada(QString::fromUtf8(e.what()), true);
  } catch (const db::LockTimeout& e) {
    encerraTransacao();
    naoGravada(QString::fromUtf8(e.what()), false);
  } catch (const db::StatementTimeout& e) {
    encerraTransacao();
    naoGravada(QString::fromUtf8(e.what()), false);
  }
  avisa();
}

// A piece refused by ValidaExigenciasDestinoGravacao executes nothing and returns false, and the
// caller counts it as refused. The new ids come from the first result row; a missing column reads
// as 0, empty or null.
bool PesagemDesossaDetalhe::GravaPesagem(const db::Params& params, PesagemGravada& gravada) {
  auto valor = [&](const char* nome) {
    const QVariant* v = params.find(QLatin1String(nome));
    return v ? *v : QVariant();
  };
  if (!ValidaExigenciasDestinoGravacao(texto(valor("ETIQUETA_RASTREABILIDADE")),
                                       static_cast<qint64>(numero(valor("ID_REGISTRO_ABATE"))),
                                       texto(valor("BANDA")), static_cast<qint64>(numero(valor("ID_CARCACA_PESAGEM")))))
    return false;
  // Every parameter of the recording is bound; what this piece does not use
  // goes as null.
  db::Params todos;
  // Only names in parametrosPrincipalGrava are sent: parameters outside that list are dropped, and
  // listed ones the piece did not set are bound as null.
  for (const QString& nome : sql::confirmacao::parametrosPrincipalGrava()) {
    const QVariant* v = params.find(nome);
    todos.set(nome, v ? *v : QVariant());
  }
  // Built on the first call and kept for the life of the program.
  static const QString gravacao = sql::confirmacao::principalGrava().join(u'\n');  // sixty parameters: made once
  const db::Result r = db_.exec(gravacao, todos);
  gravada.idPesagemDesossa = static_cast<qint64>(numero(campo(r, "id_pesagem_desossa")));
  gravada.numero = static_cast<int>(numero(campo(r, "numero")));
  gravada.idLoteEntrada = campo(r, "id_lote_entrada_novo");
  gravada.numeroCaixa = texto(campo(r, "numero_caixa_novo"));
  return true;
}

// Four stages run in order, and any of them can end the confirmation by returning false. A Recusa
// thrown outside confirmaGrava's own try lands here, remembers the bar code and runs
// finalConfirmacao. Other exceptions reach B_ConfirmaClick.
void PesagemDesossaDetalhe::confirma(OrigemConfirmacao origem) {
  ConfirmacaoEmCurso k;
  k.origem = origem;
  k.requisicao = parametroPeriferico.protocoloBalancaPrix == 1;
  k.manual = c(QStringLiteral("ChkPesagemManual")).marcado;
  k.codigo = c(QStringLiteral("Edit3")).texto.trimmed();
  // v_erro starts false, so a confirmation that ends quietly (a false return without marcaErro)
  // leaves no error for finalConfirmacao.
  v_erro = false;
  try {
    if (!confirmaAntesDoPeso(k)) return;
    if (!confirmaPecas(k)) return;
    confirmaLoteELimites(k);
    confirmaGrava(k);
  } catch (const Recusa&) {
    vUltimoCodigoBarraConfirmado = CodBarra;
    finalConfirmacao();
  }
}

// Shows the message, marks the error and unwinds to the nearest Recusa handler. Inside
// confirmaGrava's try, that handler commits the pieces already written.
void PesagemDesossaDetalhe::recusaConfirmacao(const QString& t, int tamanho) {
  MostraMensagem(t, tamanho);
  marcaErro();
  throw Recusa{};
}

// Same as recusaConfirmacao but shown through MostraMensagemPadrao.
void PesagemDesossaDetalhe::recusaConfirmacaoOk(const QString& t, int tamanho) {
  MostraMensagemPadrao(t, tamanho, true);
  marcaErro();
  throw Recusa{};
}

void PesagemDesossaDetalhe::mensagemPesagemConfirmacao(const QString& t, int fonte) {
  TocarSom(1);
  // Cancelou is set before the message. confirmaLoteELimites then records an out-of-limit piece
  // only if the installed handler cleared Cancelou. Without a handler, GravaLog runs and Cancelou
  // stays true.
  Cancelou = true;
  if (mostraMensagemPesagem)
    mostraMensagemPesagem(t, fonte);
  else
    GravaLog();
}

void PesagemDesossaDetalhe::mensagemLogConfirmacao(ConfirmacaoEmCurso& k, const QString& prefixo) {
  // The weighing id is drawn here only when a log line needs it, and at most once. Piece 1 then
  // records with that same id (see parametrosPeca), so the log and the record agree.
  if (k.idPesagemPendente) {
    k.idPesagem = static_cast<double>(ProximoSequencial(QStringLiteral("kavro_pec.sq_pesagem_desossa"), db_));
    k.idPesagemPendente = false;
  }
  // Example: a prefix of "PESO INVÁLIDO -", id 1234, number 5 and weight 2.3 give "PESO INVÁLIDO -
  // ID_PESAGEM: 1234 NÚMERO: 5 PESO: 2.3 ", which is cut to 250 characters.
  Mensagem = (prefixo + QStringLiteral(" ID_PESAGEM: ") + geral(k.idPesagem) + QStringLiteral(" NÚMERO: ") +
              geral(numero_carcaca) + QStringLiteral(" PESO: ") + geral(k.PesoPeca) + QStringLiteral(" "))
                 .left(250);
}

// Steps 1 to 4: the label of a lot, the request to a request-reply scale,
// and the refusals that need no weight. False: the confirmation ends here.
bool PesagemDesossaDetalhe::confirmaAntesDoPeso(ConfirmacaoEmCurso& k) {
  const bool requisicao = k.requisicao;
  const QString& codigo = k.codigo;
  // 1
  Controle& etq = c(QStringLiteral("Edit6"));
  // A label starting with "RP" is remembered. A blank field later gets the remembered label back,
  // so the lot label carries over to the following units until another "RP" label replaces it.
  if (etq.texto.startsWith(QLatin1String("RP")))
    vEtiquetaLoteInformada = etq.texto;
  else if (etq.texto.trimmed().isEmpty() && !vEtiquetaLoteInformada.isEmpty())
    etq.texto = vEtiquetaLoteInformada;
  // For a request-reply scale, a confirmation that did not come from the scale's answer only sends
  // the one-byte read command and waits. Peso_Gravar is zeroed first, so only a RespostaBalanca
  // confirmation gets past this point with a weight.
  if (requisicao && k.origem != OrigemConfirmacao::RespostaBalanca) {
    if (c(QStringLiteral("SpeedButton10")).texto == captionAbrir()) recusaConfirmacao(Tr::tr("É Necessário abrir a pesagem! "), 27);
    estado().Nova_Pesagem = true;
    // Only the weight of this request's answer may be recorded: the
    // previous unit's weight goes now.
    estado().Peso_Gravar = 0;
    dispositivos_.aguardaResposta(true);
    // The answer comes back as a scale message: the weighing stays open
    // so that the reading takes it.
    if (portas_) portas_->enviaComandoBalanca(QByteArray(1, static_cast<char>(parametroPeriferico.ComandoLeituraPrix)));
    finalConfirmacao();
    return false;
  }
  if (requisicao) c(QStringLiteral("lblAguardandoPesagem")).visivel = false;
  // 2
  if (!ValidaProdutoRecepcao(codigo, numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))),
                             numero(entrada(QStringLiteral("ID_TABELA_PCP"))))) {
    vUltimoCodigoBarraConfirmado = CodBarra;
    finalConfirmacao();
    return false;
  }
  // Set to true here; step 7 may still clear it for a weight outside the limits.
  PermiteGravar = true;
  // 3
  if (versaoControleEstoque == 1) {
    bool sobra = false;
    {
      db::Params p;
      p.set(QStringLiteral("ID_TABELA_PCP"), numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
      p.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
      sobra = numero(campo(db_.exec(sql::confirmacao::ordemSobra().join(u'\n'), p), "sobra")) == 1;
    }
    const bool familia = utiliza_rendimento == 1 && numero(entrada(QStringLiteral("ID_FAMILIA"))) != 0;
    if ((familia || !sobra) && numero(entrada(QStringLiteral("ID_FAMILIA"))) != 0 && !ValidaProdutoFamilia(codigo))
      recusaConfirmacao(Tr::tr("O Produto %1 não pertence à Família %2").arg(codigo, texto(entrada(QStringLiteral("DESC_FAMILIA")))),
             27);
  }
  // An order whose table has situacao "C" refuses every weighing.
  if (numero(entrada(QStringLiteral("ID_TABELA_PCP"))) != 0) {
    db::Params p;
    p.set(QStringLiteral("ID_TABELA_PCP"), numero(entrada(QStringLiteral("ID_TABELA_PCP"))));
    if (texto(campo(db_.exec(sql::confirmacao::situacaoTabela().join(u'\n'), p), "situacao")) == QLatin1String("C"))
      recusaConfirmacao(Tr::tr("Operação não Permitida! Ordem de Produção já conclúida! "), 27);
  }
  // A label must be read first when the label panel is shown and the label field can take focus or
  // no USB reader is in use.
  if ((podeFocar(QStringLiteral("Edit6")) || !leitor_usb()) && etq.texto.trimmed().isEmpty() &&
      c(QStringLiteral("Panel_Etiqueta")).visivel)
    recusaConfirmacao(Tr::tr("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! "), 27);
  // 4
  if (vLendoPalletTendal) {
    if (pesagemPalletTendal) pesagemPalletTendal(etq.texto, Peso_Gravar());
    return false;
  }
  // modo_ 3 needs a traceability label unless a composite product or a lot-grouped pallet was
  // read, or UTILIZA_QUEBRA_FRIO_DESOSSA is non-zero. An empty Q_Parametros skips the refusal.
  if (modo_ == 3 && !LeuEtiquetaRastreabilidade && !LeuProdutoCompostoBalanca && !vLendoPalletAgrupadoPorLote &&
      !Q_Parametros.eof() && numero(Q_Parametros.fieldValue(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA"))) == 0)
    recusaConfirmacao(Tr::tr("É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!"), 27);
  // A hook of quarters is weighed only with every quarter's label read, and
  // never after its summary was cancelled.
  if (modo_ == 3 && LeuEtiquetaRastreabilidade && c(QStringLiteral("cbGancheira")).marcado &&
      c(QStringLiteral("SpinGancheira")).valor > 1) {
    const int pecas = static_cast<int>(c(QStringLiteral("SpinGancheira")).valor);
    // Example: a hook of 4 with 3 labels in the summary is refused with textoLeituraIncompleta(3,
    // 4). Without a summary, lidas is 0 and every hook of more than one piece is refused.
    const int lidas = pesagemPorResumo() ? resumo_->lidas() : 0;
    if (lidas < pecas) recusaConfirmacao(textoLeituraIncompleta(lidas, pecas), 20);
  }
  if (LeuProdutoCompostoBalanca && modo_ != 3)
    recusaConfirmacao(Tr::tr("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com "
                          "produto composto!"),
           27);
  if (codigo.isEmpty()) recusaConfirmacao(Tr::tr("É necessário informar o produto!"), 27);
  // A disabled Confirm ends quietly: no message and no error mark.
  if (!c(QStringLiteral("B_Confirma")).habilitado) {
    vUltimoCodigoBarraConfirmado = CodBarra;
    finalConfirmacao();
    return false;
  }
  // The bound also protects parametrosPeca, which indexes a four-entry table with modo_.
  if (modo_ < 0 || modo_ > 3) recusaConfirmacaoOk(Tr::tr("Informe a \"Forma de Entrada\" para continuar !"), 20);
  if (modo_ == 2 || modo_ == 3) {
    // Only the label modes check the destination and the slaughter date. A refused date unwinds
    // without marcaErro.
    if (!ValidaExigenciasDestino(banda)) {
      marcaErro();
      throw Recusa{};
    }
    if (!ValidaDataAbate()) throw Recusa{};
  }
  return true;
}

// Step 5: the pieces on the scale and each one's weight; a pallet grouped by
// lot takes the weighing over. False: the confirmation ends here.
bool PesagemDesossaDetalhe::confirmaPecas(ConfirmacaoEmCurso& k) {
  const bool manual = k.manual;
  Controle& etq = c(QStringLiteral("Edit6"));
  // 5
  Mensagem.clear();
  // In modo_ 1 or 2, or with manual weighing, the weight is the box's value; otherwise it is
  // whatever the scale left in Peso_Gravar.
  if (modo_ == 1 || modo_ == 2 || manual) estado().Peso_Gravar = c(QStringLiteral("Edit2")).valor;
  k.QtdePecas = 1;
  // A hook rail takes the spin's count, with a minimum of 1. In modo_ 1 the manual quantity panel
  // is truncated and raised to 1 when zero or below, so 2.9 gives 2 pieces.
  if (c(QStringLiteral("cbGancheira")).marcado)
    k.QtdePecas = std::max(1, static_cast<int>(c(QStringLiteral("SpinGancheira")).valor));
  else if (modo_ == 1 && c(QStringLiteral("pnlQtdManual")).visivel) {
    k.QtdePecas = static_cast<int>(std::trunc(c(QStringLiteral("nEdtQtdManual")).valor));
    if (k.QtdePecas <= 0) k.QtdePecas = 1;
  }
  {
    const QString origemEntrada = texto(entrada(QStringLiteral("ORIGEM")));
    const double restanteProduto = Q_Total.eof() ? 0 : numero(Q_Total.fieldValue(QStringLiteral("QTDE_RESTANTE_PRODUTO")));
    const double restantes = Q_Total.eof() ? 0 : numero(Q_Total.fieldValue(QStringLiteral("RESTANTES")));
    const double exige = Q_Parametros.eof() ? 0 : numero(Q_Parametros.fieldValue(QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP")));
    // Origin "I" is refused when nothing remains; any other origin is refused when fewer remain
    // than the pieces on the scale (2 left and a hook of 3 is refused). This applies only with
    // EXIGE_PRODUTO_MATERIA_PRIMA_OP at 1 or stock version 2.
    if (((restanteProduto < k.QtdePecas && origemEntrada != QLatin1String("I")) ||
         (restantes <= 0 && origemEntrada == QLatin1String("I"))) &&
        (exige == 1 || versaoControleEstoque == 2)) {
      estado().Pesando = false;
      erroUSB = true;
      // While a hook label is being read, the label field is reopened empty for the next read.
      if (lendo_gancheira) {
        etq.habilitado = true;
        etq.texto.clear();
        focaSePuder(QStringLiteral("Edit6"));
      }
      recusaConfirmacao(Tr::tr("Operação não Permitida! Quantidade de peças esgotada! "), 27);
    }
  }
  // Example: 10.001 kg over 3 pieces gives 10001 g and 3333 g per piece (3.333 kg). The last piece
  // gets 10001 - 6666 = 3335 g, so the pieces always add up to the weighed total.
  k.totalGramas = gramas(Peso_Gravar());
  k.pecaGramas = k.totalGramas / k.QtdePecas;  // truncated to the gram
  k.PesoPeca = static_cast<double>(k.pecaGramas) / 1000.0;
  // A lot-grouped pallet hands each piece's weight, the last one with the remainder, to
  // pesagemPalletAgrupado and stops. This screen records nothing and finalConfirmacao does not
  // run.
  if (vLendoPalletAgrupadoPorLote) {
    if (manual) c(QStringLiteral("Edit2")).valor = Peso_Gravar();
    if (pesagemPalletAgrupado) {
      if (c(QStringLiteral("cbGancheira")).marcado) {
        for (int i = 1; i <= k.QtdePecas; ++i)
          pesagemPalletAgrupado(etq.texto, i < k.QtdePecas ? k.PesoPeca
                                                         : static_cast<double>(k.totalGramas - k.pecaGramas * (k.QtdePecas - 1)) / 1000.0);
      } else {
        pesagemPalletAgrupado(etq.texto, Peso_Gravar());
      }
    }
    if (modo_ == 3 && c(QStringLiteral("CheckBox2")).marcado && parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("L"))
      estado().leitor_usb = true;
    return false;
  }
  return true;
}

// Steps 6 and 7: the lot the yield control asks for, and the product's
// weight limits (a piece outside them is recorded only when the operator
// lets it through).
void PesagemDesossaDetalhe::confirmaLoteELimites(ConfirmacaoEmCurso& k) {
  const QString& codigo = k.codigo;
  // 6
  if (utiliza_rendimento == 1 && texto(entrada(QStringLiteral("ORIGEM"))) != QLatin1String("T")) {
    if (c(QStringLiteral("Edit4")).texto.trimmed().isEmpty()) {
      SpeedButton10Click();
      focaSePuder(QStringLiteral("Edit4"));
      mensagemLogConfirmacao(k, QString());
      mensagemPesagemConfirmacao(Tr::tr("É necessário informar o Lote!!!"), 20);
      marcaErro();
      throw Recusa{};
    }
    db::Params p;
    p.set(QStringLiteral("CODIGO_EMPRESA"), empresa());
    p.set(QStringLiteral("ID_ESPECIE_GADO"), numero(c(QStringLiteral("DBLookupComboBox1")).chave));
    p.set(QStringLiteral("ID_PARAMETRO_LOTE"), id_parametro_lote);
    p.set(QStringLiteral("USUARIO"), Usuario_conectado.trimmed());
    p.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
    if (db_.exec(sql::confirmacao::lote().join(u'\n'), p).rowCount() == 0) {
      SpeedButton10Click();
      focaSePuder(QStringLiteral("Edit4"));
      mensagemLogConfirmacao(k, QString());
      mensagemPesagemConfirmacao(Tr::tr("Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar "
                                     "Cadastro de Lote!!!"),
                      12);
      marcaErro();
      throw Recusa{};
    }
    // In every mode except 2, an open Q_LoteEntrada is closed and opened again after the lot
    // passes.
    if (modo_ != 2 && Q_LoteEntrada.active()) {
      Q_LoteEntrada.close();
      Q_LoteEntrada.open();
    }
  }
  // 7
  {
    db::Params p;
    p.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
    // With no peso_bruto row the average is 0.
    PesoMedioProduto = numero(campo(db_.exec(sql::detalhe::pesoBruto().join(u'\n'), p), "peso_bruto"));
  }
  const double limiteMin = Q_Parametros.eof() ? 0 : numero(Q_Parametros.fieldValue(QStringLiteral("LIMITE_PESO_MINIMO")));
  const double limiteMax = Q_Parametros.eof() ? 0 : numero(Q_Parametros.fieldValue(QStringLiteral("LIMITE_PESO_MAXIMO")));
  // The minimum is a percentage of the average, and the maximum is the average plus a percentage.
  // With an average of 20, a minimum of 80 and a maximum of 15, the range is 16 to 23. With an
  // average of 0, any positive piece is above the maximum.
  PesoMinimo = limiteMin * PesoMedioProduto / 100.0;
  estado().PesoMinimoBalanca = PesoMinimo;
  const double PesoMaximo = PesoMedioProduto + limiteMax * PesoMedioProduto / 100.0;
  // The weighing id is drawn lazily, by mensagemLogConfirmacao or by the recording.
  k.idPesagemPendente = true;
  // Manual and reader entry, and a hook of more than one piece in modo_ 0 or 3, skip the limits.
  if (modo_ == 1 || modo_ == 2) {
    PermiteGravar = true;
  } else if ((modo_ == 0 || modo_ == 3) && c(QStringLiteral("cbGancheira")).marcado &&
             c(QStringLiteral("SpinGancheira")).valor != 1) {
    PermiteGravar = true;
  } else if (k.PesoPeca < PesoMinimo || k.PesoPeca > PesoMaximo) {
    // An out-of-limit piece does not throw. It logs, asks the operator, and goes on to
    // confirmaGrava, which records nothing when PermiteGravar is false.
    SpeedButton10Click();
    const QString t = k.PesoPeca < PesoMinimo
                          ? Tr::tr("Peso Inválido !!! %1 abaixo do peso mínimo %2").arg(formata2(k.PesoPeca), formata2(PesoMinimo))
                          : Tr::tr("Peso Inválido !!! %1 acima do peso máximo %2").arg(formata2(k.PesoPeca), formata2(PesoMaximo));
    mensagemLogConfirmacao(k, QStringLiteral("PESO INVÁLIDO -"));
    mensagemPesagemConfirmacao(t, 16);
    PermiteGravar = !Cancelou;
  } else {
    PermiteGravar = true;
  }
}

// Steps 8 and 9: every piece recorded in one transaction, committed before
// the labels print; then the screen goes back to the next unit.
void PesagemDesossaDetalhe::confirmaGrava(ConfirmacaoEmCurso& k) {
  const bool requisicao = k.requisicao;
  const bool manual = k.manual;
  const QString& codigo = k.codigo;
  // 8
  ultimasGravadas.clear();
  bool gravou = false;
  bool destinoConferido = false;
  int recusadasDestino = 0;
  // If the weighing is not new and not manual, is not permitted, or has no positive piece weight,
  // nothing is written and the code goes straight to proximaPesagem(false).
  if ((Nova_Pesagem() || manual) && PermiteGravar && k.PesoPeca > 0) {
    db::Connection& con = db_.connection();
    // The weighing opens its own transaction only when none is open and no hook or pallet is being
    // read. Otherwise it writes into the transaction already open, and finalComum commits that
    // only when no hook or pallet is being read.
    const bool propria = !con.inTransaction() && !lendo_gancheira && !lendo_pallet;
    if (propria) con.startTransaction();
    // Any failure rolls the whole weighing back: a savepoint per statement
    // would only add round trips.
    struct Atomicidade {
      db::Connection& c;
      bool ativa;
      // Statement atomicity is restored on every exit from this block, throws included.
      ~Atomicidade() { c.setStatementAtomicity(true); }
    } atomicidade{con, propria};
    if (propria) con.setStatementAtomicity(false);
    // Nova_Pesagem is cleared before anything is written, so a second Confirm cannot record the
    // same scale weight again. Confirm stays enabled only for manual or request-reply weighing.
    estado().Nova_Pesagem = false;
    c(QStringLiteral("B_Confirma")).habilitado = manual || requisicao;
    if (mudou) mudou();
    try {
      k.sequencial = 0;
      {
        db::Params p;
        p.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
        k.sequencial = numero(campo(db_.exec(sql::confirmacao::sequencialProduto().join(u'\n'), p), "sequencial_produto"));
      }
      db::Params base;
      base.set(QStringLiteral("SEQUENCIAL_PRODUTO"), k.sequencial);
      // 8.13/8.14: one server time for every piece of the weighing
      // (inside the transaction LOCALTIMESTAMP is its start: the BEGIN of a
      // transaction of its own brought it already)
      k.horaServidor = propria ? con.transactionStartTime() : DataHoraServidor(db_);
      // -1 means not yet queried; parametrosQuarteio asks once per weighing and reuses the answer
      // for every piece.
      k.quarteioAutomatico = -1;
      k.acumulado = 0;
      k.porResumo = pesagemPorResumo();
      // Piece i uses summary row i-1. Step 4 refused hooks read short, so the summary holds at
      // least QtdePecas rows.
      if (k.porResumo) k.etiquetas = resumo_->linhas();
      for (int i = 1; i <= k.QtdePecas; ++i) {
        if (k.porResumo) pecaDoResumo(k, i);
        const db::Params p = parametrosPeca(k, i, base);
        // 8.17
        PesagemGravada gravada;
        destinoConferido = true;
        // A piece refused by the destination is only counted; the others still record. Each
        // recorded number advances numero_carcaca to the returned number + 1.
        if (GravaPesagem(p, gravada)) {
          gravada.peso = static_cast<double>(k.pecaAtual) / 1000.0;
          ultimasGravadas.push_back(gravada);
          gravou = true;
          numero_carcaca = gravada.numero + 1;
        } else {
          ++recusadasDestino;
        }
      }
      // 9.1. The recording is committed before the labels print, so that
      // the order's other stations wait for the recording only, never for
      // a printer.
      if (propria && con.inTransaction()) con.commit();
    } catch (const db::CommitOutcomeUnknown& e) {
      // The COMMIT went out and its answer was lost: once connected again
      // the server tells whether the weighing is there.
      if (!gravadaAposQueda(e.transactionId())) {
        // Not recorded, or unknown: nothing is kept, nothing prints, and the screen is reset. When
        // the server reports the weighing as recorded, the code falls through to the labels like a
        // normal commit.
        ultimasGravadas.clear();
        gravou = false;
        v_erro = true;
        reabreAposReconexao();
        proximaPesagem(false);
        vUltimoCodigoBarraConfirmado = CodBarra;
        finalConfirmacao();
        return;
      }
      reabreAposReconexao();
    } catch (const Recusa&) {
      // A refusal after the recording began keeps what was written.
      if (propria && con.inTransaction()) con.commit();
      finalComum(requisicao, manual);
      finalConfirmacao();
      return;
    } catch (const Abort&) {
      // Abort goes up untouched, past the generic handler below.
      throw;
    } catch (const std::exception& e) {
      // Only the weighing's own transaction is rolled back. Inside a hook or pallet read, the open
      // transaction is left to its owner.
      if (propria && con.inTransaction()) con.rollback();
      ultimasGravadas.clear();
      gravou = false;
      MessageRequest r;
      r.caption = Tr::tr(".:: Erro ::.");
      r.kind = MsgKind::Error;
      r.text = QString::fromUtf8(e.what()) + QStringLiteral("\n") + Tr::tr("Problemas ao confirmar processo. Processo cancelado!");
      // Another station recorded this traceability label (or quartered its
      // quarter) between the read and this recording.
      const auto* erro = dynamic_cast<const db::DbError*>(&e);
      // The server's text is kept when it already starts with "Etiqueta já Lida!"; otherwise that
      // phrase is put in front. The note about another station is added only for the order check.
      if (erro && (sql::rastreabilidade::etiquetaJaPesadaNaOrdem(*erro) ||
                   QString::fromUtf8(e.what()).startsWith(QStringLiteral("Quarteio já gerado para o registro de abate"))))
      {
        const QString servidor = QString::fromUtf8(e.what());
        const bool naOrdem = sql::rastreabilidade::etiquetaJaPesadaNaOrdem(*erro);
        r.text = (servidor.startsWith(QStringLiteral("Etiqueta já Lida!")) ? servidor
                                                                           : Tr::tr("Etiqueta já Lida!") + QStringLiteral("\n") + servidor) +
                 (naOrdem ? QStringLiteral("\n") + Tr::tr("Outra estação já gravou esta etiqueta nesta Ordem de Produção.")
                          : QString()) +
                 QStringLiteral("\n") + Tr::tr("A pesagem não foi gravada.");
      }
      TocarSom(1);
      // After a lost connection, a reconnect is tried before the message is shown. The grid is
      // refreshed only after the operator has read the message.
      if (dynamic_cast<const db::ConnectionFailure*>(&e)) {
        r.text += db_.reconecta() ? QStringLiteral("\n") + Tr::tr("Conexão restabelecida: a pesagem não foi gravada. Pese novamente.")
                                  : QStringLiteral("\n") + db_.erroReconexao();
      }
      dialogs().message(r);
      if (dynamic_cast<const db::ConnectionFailure*>(&e)) reabreAposReconexao();
      v_erro = true;
      finalComum(requisicao, manual);
      proximaPesagem(false);
      vUltimoCodigoBarraConfirmado = CodBarra;
      finalConfirmacao();
      return;
    }
    if (!gravou) {
      // Every piece was refused by the destination check (which told
      // why): nothing is confirmed and no label prints.
      v_erro = true;
      // A single refused piece already had its reason told by the destination check, so the
      // summary message is shown only for several pieces.
      if (k.QtdePecas > 1)
        kavro::avisa(Tr::tr("Nenhuma das %1 peças foi gravada: todas foram recusadas pelas exigências do destino.")
                  .arg(k.QtdePecas),
              MsgKind::Error);
      finalComum(requisicao, manual);
      proximaPesagem(false);
      vUltimoCodigoBarraConfirmado = CodBarra;
      finalConfirmacao();
      return;
    }
    // Example: 4 pieces with 1 refused shows "1 de 4 … As outras 3 foram gravadas."
    if (recusadasDestino > 0)
      kavro::avisa(Tr::tr("%1 de %2 peças não foram gravadas (recusadas pelas exigências do destino). "
                           "As outras %3 foram gravadas.")
                .arg(QString::number(recusadasDestino), QString::number(k.QtdePecas),
                     QString::number(k.QtdePecas - recusadasDestino)),
            MsgKind::Warning);
    c(QStringLiteral("Label28")).visivel = true;
    c(QStringLiteral("pnlMensagem")).visivel = false;
    // The destination check of the recording has just reopened the summary
    // for this order.
    if (!destinoConferido) {
      Q_VerificaDestino.close();
      Q_VerificaDestino.setParam(QStringLiteral("id_ordem_producao"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
      Q_VerificaDestino.open();
    }
    // Labels print only after the commit above, and only when at least one piece was recorded.
    imprimeEtiquetasGravadas();
    Timer1.start();
    // 9.2
    finalComum(requisicao, manual);
  }
  // 9.3
  proximaPesagem(gravou);
  vUltimoCodigoBarraConfirmado = CodBarra;
  finalConfirmacao();
}

// The COMMIT of a weighing went out and its answer was lost: once connected
// again the server tells whether the weighing is there, and the operator is
// told either way. True: it was recorded.
bool PesagemDesossaDetalhe::gravadaAposQueda(qint64 idTransacao) {
  // Without a reconnect the outcome is Desconhecido. Only Gravada returns true; NaoGravada and
  // Desconhecido both return false, and the unknown case also shows the reconnect error.
  const bool reconectou = db_.reconecta();
  const TDatabase::Desfecho desfecho =
      reconectou ? db_.desfechoTransacao(idTransacao) : TDatabase::Desfecho::Desconhecido;
  if (desfecho == TDatabase::Desfecho::Gravada) {
    kavro::avisa(Tr::tr("Conexão com o banco de dados perdida ao gravar.\nConexão restabelecida: a pesagem FOI "
                                "gravada."),
                 MsgKind::Information);
    return true;
  }
  MessageRequest r;
  r.caption = Tr::tr(".:: Erro ::.");
  r.kind = MsgKind::Error;
  r.text = desfecho == TDatabase::Desfecho::NaoGravada
               ? Tr::tr("Conexão com o banco de dados perdida ao gravar.\nConexão restabelecida: a pesagem NÃO foi "
                                "gravada. Pese novamente.")
               : Tr::tr("Conexão com o banco de dados perdida ao gravar: não foi possível saber se a pesagem "
                                "foi gravada. Confira a grade antes de pesar novamente.") + QStringLiteral("\n") +
                     db_.erroReconexao();
  dialogs().message(r);
  return false;
}

// The labels of a recorded weighing: the destination's, then the line's.
void PesagemDesossaDetalhe::imprimeEtiquetasGravadas() {
  // A printer that fails is told, and the station still gets ready for
  // the next unit: the weighing is recorded either way.
  auto imprime = [](const std::function<void()>& etiqueta) {
    // A missing callback is skipped and an Abort is swallowed silently. Any other failure is
    // shown, and the second label is still tried.
    if (!etiqueta) return;
    try {
      etiqueta();
    } catch (const Abort&) {
    } catch (const std::exception& e) {
      MessageRequest r;
      r.caption = Tr::tr("Erro");
      r.kind = MsgKind::Error;
      r.text = QString::fromUtf8(e.what());
      dialogs().message(r);
    }
  };
  // The destination label prints when IMPRIME_ETIQUETA is 1, and the line label when
  // LOCALIZA_OP_SAID_PROD_CODBARRA is 1, in that order.
  if (!Q_VerificaDestino.eof() && numero(Q_VerificaDestino.fieldValue(QStringLiteral("IMPRIME_ETIQUETA"))) == 1)
    imprime(imprimeEtiquetaDestino);
  if (numero(linha(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"))) == 1) imprime(imprimeEtiquetaLinha);
}

void PesagemDesossaDetalhe::pecaDoResumo(ConfirmacaoEmCurso& k, int i) {
  // Loads the piece's summary row into the session fields. An idRegistroAbate of 0 or below
  // becomes 0, and a banda other than 1 or 2 becomes empty.
  k.indice = i - 1;
  const EtiquetaLidaGancheira& l = k.etiquetas[k.indice];
  id_registro_abate = l.idRegistroAbate > 0 ? l.idRegistroAbate : 0;
  banda = l.banda == 1 || l.banda == 2 ? QString::number(l.banda) : QString();
  tipo_peca = l.tipoPeca;
  id_carcaca_pesagem = l.idCarcacaPesagem;
  id_endereco_almoxarifado = l.idEnderecoAlmoxarifado;
  // its own quartering box is looked up with the piece (parametrosQuarteio)
  id_lote_entrada = 0;
}

// Runs after parametrosQuarteio has set ATUALIZA_TARA_GANCHEIRA to 0, and sets it back to 1 with
// the hook tare split evenly: a tare of 1.2 over 3 pieces binds 0.4 each. The label's own product
// and order replace the screen's.
void PesagemDesossaDetalhe::parametrosEtiquetaResumo(ConfirmacaoEmCurso& k, int i, db::Params& p) {
  const EtiquetaLidaGancheira& l = k.etiquetas[i - 1];
  p.set(QStringLiteral("SEQUENCIAL_PRODUTO"), l.sequencialProduto);
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), l.idOrdemProducao);
  if (c(QStringLiteral("pnlDadosEspecie")).visivel) {
    p.set(QStringLiteral("ID_QUALIDADE_CARCACA"), l.idQualidade);
    p.set(QStringLiteral("ID_TIPIFICACAO_GADO"), l.idTipificacao);
    p.set(QStringLiteral("ID_ESPECIE_GADO"), l.idEspecie);
  }
  p.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), l.codbarEtiqueta);
  p.set(QStringLiteral("ID_CARCACA_PESAGEM"), l.idCarcacaPesagem != 0 ? QVariant(l.idCarcacaPesagem) : QVariant());
  p.set(QStringLiteral("ID_REGISTRO_ABATE"), l.idRegistroAbate > 0 ? QVariant(l.idRegistroAbate) : QVariant());
  p.set(QStringLiteral("BANDA"), l.banda == 1 || l.banda == 2 ? QVariant(QString::number(l.banda)) : QVariant());
  p.set(QStringLiteral("ATUALIZA_TARA_GANCHEIRA"), 1);
  p.set(QStringLiteral("TARA_GANCHEIRA"), taraGancheira() / k.QtdePecas);
  if (utiliza_rendimento != 1) return;
  // the lot must be allowed for this quarter's species
  db::Params q;
  q.set(QStringLiteral("CODIGO_EMPRESA"), empresa());
  q.set(QStringLiteral("ID_ESPECIE_GADO"), numero(l.idEspecie));
  q.set(QStringLiteral("ID_PARAMETRO_LOTE"), id_parametro_lote);
  q.set(QStringLiteral("USUARIO"), Usuario_conectado.trimmed());
  q.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
  // A species not allowed for the lot throws a plain runtime_error. confirmaGrava's generic
  // handler then rolls back the weighing's own transaction, and no piece is kept.
  if (db_.exec(sql::confirmacao::lote().join(u'\n'), q).rowCount() == 0)
    throw std::runtime_error(Tr::tr("Lote Informado não permitido para o usuário ou Espécie de Gado código %1. Checar "
                                    "Cadastro de permissões do Lote e Espécies de Gado!!!")
                                 .arg(texto(l.idEspecie))
                                 .toStdString());
}

// Steps 8.4 and 8.5: the quartering box the piece comes from, or the one
// the automatic quartering creates for it. True: the recording creates it.
bool PesagemDesossaDetalhe::parametrosQuarteio(ConfirmacaoEmCurso& k, db::Params& p) {
  // 8.4
  QVariant caixaQuarteio;
  {
    db::Params q;
    q.set(QStringLiteral("ID_REGISTRO_ABATE"), id_registro_abate);
    q.set(QStringLiteral("TIPO_PECA"), tipo_peca);
    q.set(QStringLiteral("BANDA"), banda);
    q.set(QStringLiteral("NUMERO_CAIXA"), k.porResumo ? k.etiquetas[k.indice].codbarEtiqueta : CodBarra);
    const db::Result r = db_.exec(sql::confirmacao::registroQuarteio().join(u'\n'), q);
    // A quartering box that was found yields to a non-zero session id_lote_entrada. In summary
    // mode pecaDoResumo zeroed that id, so the box found is used.
    if (r.rowCount() > 0)
      caixaQuarteio = id_lote_entrada == 0 ? campo(r, "id_lote_entrada") : QVariant(id_lote_entrada);
    // each quarter of the hook is weighed out of its own quartering box
    if (k.porResumo) id_lote_entrada = numero(caixaQuarteio);
  }
  if (k.quarteioAutomatico < 0) {
    // no row unless the plant books the slaughter's stock ("X")
    db::Params q;
    q.set(QStringLiteral("SEQUENCIAL_PRODUTO"), k.sequencial);
    k.quarteioAutomatico = numero(
        campo(db_.exec(sql::confirmacao::verificaQuarteioAutomatico().join(u'\n'), q), "produto_quarteio_automatico"));
  }
  // 8.5
  bool criaQuarteio = false;
  p.set(QStringLiteral("PRODUTO_COMPOSTO"), 0);
  p.set(QStringLiteral("INSERE_QUARTEIO"), 0);
  p.set(QStringLiteral("ATUALIZA_TARA_GANCHEIRA"), 0);
  // An automatic quartering box is created only when none was found, the product is marked 1, and
  // vFormaMovimentacao is not "S".
  if (caixaQuarteio.isNull() && k.quarteioAutomatico == 1 && vFormaMovimentacao != QLatin1String("S")) {
    db::Params q;
    q.set(QStringLiteral("SEQUENCIAL_PRODUTO"), k.sequencial);
    // each quartering box holds one piece: its tare is one piece's
    q.set(QStringLiteral("QUANTIDADE_PECAS"), 1);
    q.set(QStringLiteral("QUANTIDADE_CAIXAS"), 1);
    const db::Result tara = db_.exec(sql::confirmacao::tara().join(u'\n'), q);
    if (numero(campo(tara, "tara_total")) < 0) {
      // This refusal unwinds into confirmaGrava's Recusa handler. In a hook of 3 refused at piece
      // 3, pieces 1 and 2 stay committed.
      recusaConfirmacaoOk(Tr::tr("Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto "
                             "as embalagens cadastradas, embalagem individual e coletiva!"),
              20);
    }
    // A composite product read at the scale binds the current Q_LoteEntrada row as the component.
    if (LeuProdutoCompostoBalanca && Q_LoteEntrada.active() && !Q_LoteEntrada.eof()) {
      p.set(QStringLiteral("PRODUTO_COMPOSTO"), 1);
      p.set(QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO"), Q_LoteEntrada.fieldValue(QStringLiteral("ID_LOTE_ENTRADA")));
      p.set(QStringLiteral("ESPECIE_MOVIMENTO_COMPOSICAO"), Q_LoteEntrada.fieldValue(QStringLiteral("ESPECIE_MOVIMENTO")));
      p.set(QStringLiteral("NUMERO_CAIXA_COMPOSICAO"), Q_LoteEntrada.fieldValue(QStringLiteral("NUMERO_CAIXA")));
      p.set(QStringLiteral("TIPO_MOVIMENTO_COMPOSICAO"), Q_LoteEntrada.fieldValue(QStringLiteral("TIPO_MOVIMENTO")));
      p.set(QStringLiteral("PESO_COMPOSICAO"), Q_LoteEntrada.fieldValue(QStringLiteral("PESO")));
      p.set(QStringLiteral("ID_PARAMETRO_LOTE_COMPOSICAO"), Q_LoteEntrada.fieldValue(QStringLiteral("ID_PARAMETRO_LOTE")));
      p.set(QStringLiteral("QUANTIDADE_COMPOSICAO"), Q_LoteEntrada.fieldValue(QStringLiteral("QUANTIDADE")));
      p.set(QStringLiteral("ID_LINHA_PRODUCAO_COMPOSICAO"), Q_LoteEntrada.fieldValue(QStringLiteral("ID_LINHA_PRODUCAO")));
      p.set(QStringLiteral("CODIGO_ALMOXARIFADO_COMPOSICAO"),
            Q_LoteEntrada.fieldValue(QStringLiteral("CODIGO_ALMOXARIFADO")));
    }
    p.set(QStringLiteral("INSERE_QUARTEIO"), 1);
    criaQuarteio = true;
    p.set(QStringLiteral("CODIGO_ALMOXARIFADO"), linha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    p.set(QStringLiteral("ID_CARCACA_PESAGEM"), id_carcaca_pesagem != 0 ? QVariant(id_carcaca_pesagem) : QVariant());
    p.set(QStringLiteral("TARA"), numeroDoDisplay(QStringLiteral("Label19")));
    p.set(QStringLiteral("ID_LINHA_PRODUCAO"), numero(linha(QStringLiteral("ID_LINHA_PRODUCAO"))));
    p.set(QStringLiteral("FORMA_PESAGEM"), QStringLiteral("Q"));
    p.set(QStringLiteral("TIPO_PECA"), tipo_peca);
    p.set(QStringLiteral("TIPO_MOVIMENTO"), Q_Parametros.fieldValue(QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA")));
    p.set(QStringLiteral("ESPECIE_MOVIMENTO"), Q_Parametros.fieldValue(QStringLiteral("ESPECIE_RELACIONADA_QUARTEIO")));
    // The validity date is the list's date plus the product's DIAS_VALIDADE, at midnight. No value
    // gives 0 days, which is the same date.
    p.set(QStringLiteral("DATA_VALIDADE"),
          QDateTime(lista_.data.addDays(static_cast<qint64>(numero(BuscaValor(
                        QStringLiteral("KAVRO_VEN.PRODUTO"), QStringLiteral("DIAS_VALIDADE"),
                        QStringLiteral("SEQUENCIAL_PRODUTO"), k.sequencial, {}, {}, db_)))),
                    QTime(0, 0)));
    p.set(QStringLiteral("QUANTIDADE"), 1);
    p.set(QStringLiteral("TIPO_EMBALAGEM"), 1);
    p.set(QStringLiteral("TARA_EMBALAGEM"),
          numero(campo(tara, "embalagem_individual")) + numero(campo(tara, "embalagem_coletiva")));
    p.set(QStringLiteral("TARA_TOTAL"), numero(campo(tara, "tara_total")));
    p.set(QStringLiteral("TARA_CAIXA"), numero(campo(tara, "peso_embalagem")));
    // CODIGO_SIF is null when Q_ParametroNumeroEtiqueta has no row.
    p.set(QStringLiteral("CODIGO_SIF"), Q_ParametroNumeroEtiqueta.eof() ? QVariant()
                                                                       : Q_ParametroNumeroEtiqueta.fieldValue(QStringLiteral("SIF")));
  }
  return criaQuarteio;
}

// Steps 8.6 to 8.16: what the recording of piece i binds.
db::Params PesagemDesossaDetalhe::parametrosPeca(ConfirmacaoEmCurso& k, int i, db::Params p) {
  const QString& codigo = k.codigo;
  Controle& etq = c(QStringLiteral("Edit6"));
  // Runs first: it resets the composite, quartering and hook-tare flags, and in summary mode it
  // sets id_lote_entrada, which the lot choice below reads.
  const bool criaQuarteio = parametrosQuarteio(k, p);
  // 8.6
  p.set(QStringLiteral("ID_ORDEM_PRODUCAO"), numero(entrada(QStringLiteral("ID_ORDEM_PRODUCAO"))));
  p.set(QStringLiteral("NUMERO"), numero_carcaca);
  // an id not drawn yet is drawn by the recording, from the same sequence
  p.set(QStringLiteral("ID_PESAGEM_DESOSSA"), i == 1 && !k.idPesagemPendente ? QVariant(k.idPesagem) : QVariant());
  p.set(QStringLiteral("USUARIO"), Usuario_conectado);
  static const char* const kFormas[] = {"B", "M", "L", "A"};
  // modo_ indexes the four-entry table directly; step 4 refused any value outside 0 to 3.
  p.set(QStringLiteral("FORMA_ENTRADA"), QString::fromLatin1(kFormas[modo_]));
  p.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), QVariant());
  // 8.7
  if (taraGancheira() < 0) {
    focaSePuder(QStringLiteral("edtTaraGancheira"));
    recusaConfirmacaoOk(Tr::tr("Valor da tara gancheira não pode ser menor que zero!"), 20);
  }
  if (taraCarretilha() < 0) {
    focaSePuder(QStringLiteral("NumEdit1"));
    recusaConfirmacaoOk(Tr::tr("Valor da tara carretilha não pode ser menor que zero!"), 20);
  }
  p.set(QStringLiteral("TARA_CARRETILHA"), taraCarretilha());
  p.set(QStringLiteral("TARA_BALANCIM"), taraBalancim());
  // The hook tare is bound whole only for a single piece. For several pieces it is null unless the
  // summary splits it.
  p.set(QStringLiteral("TARA_GANCHEIRA"), k.QtdePecas <= 1 ? QVariant(taraGancheira()) : QVariant());
  p.set(QStringLiteral("TARA_CARRETILHA_PRODUTO"), taras_.carretilhaProduto());
  p.set(QStringLiteral("TARA_GANCHEIRA_PRODUTO"), taras_.gancheiraProduto());
  // 8.8
  p.set(QStringLiteral("ID_REGISTRO_ABATE"),
        (modo_ == 2 || modo_ == 3) && id_registro_abate != 0 ? QVariant(id_registro_abate) : QVariant());
  // 8.9: whole grams, the last piece takes what is left
  k.pecaAtual = i < k.QtdePecas ? k.pecaGramas : k.totalGramas - k.acumulado;
  k.acumulado += k.pecaAtual;
  p.set(QStringLiteral("PESO"), static_cast<double>(k.pecaAtual) / 1000.0);
  p.set(QStringLiteral("BANDA"), banda == QLatin1String("1") || banda == QLatin1String("2") ? QVariant(banda) : QVariant());
  if (k.porResumo) {
    // 8.10
    parametrosEtiquetaResumo(k, i, p);
  } else {
    // 8.11
    if (c(QStringLiteral("pnlDadosEspecie")).visivel) {
      p.set(QStringLiteral("ID_QUALIDADE_CARCACA"), c(QStringLiteral("DBLookupComboBox3")).chave);
      p.set(QStringLiteral("ID_TIPIFICACAO_GADO"), c(QStringLiteral("DBLookupComboBox2")).chave);
      p.set(QStringLiteral("ID_ESPECIE_GADO"), c(QStringLiteral("DBLookupComboBox1")).chave);
    }
    if (modo_ == 2 || modo_ == 3) p.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), etq.texto);
  }
  // 8.12
  const QVariant endereco = c(QStringLiteral("DBLookupComboBox4")).chave;
  QVariant idEndereco;
  // The address chosen is the field's for modo_ 0 and 1, the label's for modo_ 2 and 3, and
  // otherwise the field's if any. An automatic quartering overrides it below.
  if ((modo_ == 0 || modo_ == 1) && !endereco.isNull())
    idEndereco = endereco;
  else if ((modo_ == 2 || modo_ == 3) && id_endereco_almoxarifado != 0)
    idEndereco = id_endereco_almoxarifado;
  else if (!endereco.isNull())
    idEndereco = endereco;
  // modo_ 0 clears the session's lot id itself, not just this piece's binding.
  if (modo_ == 0) id_lote_entrada = 0;
  QVariant idLote;
  // A label mode with a lot uses that lot. Otherwise a box about to be created binds null so the
  // recording creates it. Failing both, any remaining session lot is used.
  if ((modo_ == 2 || modo_ == 3) && id_lote_entrada != 0)
    idLote = id_lote_entrada;
  else if (criaQuarteio)
    idLote = QVariant();  // the box the routine creates
  else if (id_lote_entrada != 0)
    idLote = id_lote_entrada;
  p.set(QStringLiteral("ID_LOTE_ENTRADA"), idLote);
  p.set(QStringLiteral("ID_LOCAL_PRODUCAO"), lista_.UsandoLocalProducao ? QVariant(lista_.LocalProducao) : QVariant());
  // 8.13
  QDateTime movimento = k.horaServidor;
  if (utiliza_rendimento == 1) {
    if (modo_ == 3 && tipo_peca != 0) {
      db::Params q;
      q.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
      // Piece type 9 is looked up as 2. The message table picks the specific text for types 1 to 3
      // and the generic text otherwise, so type 9 shows the text at index 2.
      q.set(QStringLiteral("TIPO_PECA"), tipo_peca == 9 ? 2 : tipo_peca);
      if (db_.exec(sql::confirmacao::parametroRendimento().join(u'\n'), q).rowCount() == 0) {
        static const char* const kFamilias[] = {
            QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe", "O produto %1 - %2"),
            QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe",
                              "O produto %1 - %2 não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!"),
            QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe",
                              "O produto %1 - %2 não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!"),
            QT_TRANSLATE_NOOP("kavro::PesagemDesossaDetalhe",
                              "O produto %1 - %2 não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!")};
        const int tp = tipo_peca == 9 ? 2 : tipo_peca;
        mensagemLogConfirmacao(k, QString());
        mensagemPesagemConfirmacao(Tr::tr(kFamilias[tp >= 1 && tp <= 3 ? tp : 0]).arg(codigo, c(QStringLiteral("Label13")).texto),
                        14);
        marcaErro();
        throw Recusa{};
      }
    } else if (numero(entrada(QStringLiteral("ID_FAMILIA"))) != 0 &&
               texto(entrada(QStringLiteral("OPERACAO"))) != QLatin1String("R") &&
               vFormaMovimentacao != QLatin1String("S") &&
               (!Q_LoteEntrada.active() || Q_LoteEntrada.eof() ||
                Q_LoteEntrada.fieldValue(QStringLiteral("ID_ITEM_TABELA_PCP")).isNull())) {
      db::Params q;
      q.set(QStringLiteral("CODIGO_PRODUTO"), codigo);
      q.set(QStringLiteral("ID_FAMILIA"), numero(entrada(QStringLiteral("ID_FAMILIA"))));
      if (db_.exec(sql::confirmacao::familia().join(u'\n'), q).rowCount() == 0) {
        SpeedButton10Click();
        focaSePuder(QStringLiteral("Edit4"));
        mensagemLogConfirmacao(k, QString());
        mensagemPesagemConfirmacao(Tr::tr("Produto não permitido porque não pertence à Família %1!")
                                       .arg(texto(entrada(QStringLiteral("DESC_FAMILIA")))),
                        12);
        marcaErro();
        throw Recusa{};
      }
    }
    // With yield control on, the server time is adjusted by dataMovimento with HORA_INICIO_DIA, or
    // with an empty text when there are no parameters.
    movimento = dataMovimento(movimento, Q_Parametros.eof() ? QString()
                                                            : texto(Q_Parametros.fieldValue(QStringLiteral("HORA_INICIO_DIA"))));
    p.set(QStringLiteral("ID_PARAMETRO_LOTE"), id_parametro_lote);
  }
  p.set(QStringLiteral("DATA_MOVIMENTO"), movimento);
  p.set(QStringLiteral("NOME_TERMINAL"), nomeTerminal);
  // 8.15
  if (id_registro_abate != 0) {
    db::Params q;
    q.set(QStringLiteral("ID_REGISTRO_ABATE"), id_registro_abate);
    q.set(QStringLiteral("TIPO_PECA"), tipo_peca);
    q.set(QStringLiteral("BANDA"), banda);
    q.set(QStringLiteral("CODIGO_EMPRESA"), empresa());
    q.set(QStringLiteral("ID_LOTE_ENTRADA"),
          (modo_ == 2 || modo_ == 3) && Q_LoteEntrada.active() && !Q_LoteEntrada.eof()
              ? Q_LoteEntrada.fieldValue(QStringLiteral("ID_LOTE_ENTRADA"))
              : QVariant(0));
    // A slaughter piece that has already been dispatched is refused. With the label switch on, the
    // label field is cleared for a new read first.
    if (db_.exec(sql::confirmacao::jaExpedido().join(u'\n'), q).rowCount() > 0) {
      if (c(QStringLiteral("CheckBox2")).marcado) {
        etq.texto.clear();
        focaSePuder(QStringLiteral("Edit6"));
      }
      recusaConfirmacaoOk(Tr::tr("Esta etiqueta ja foi expedida no sistema!!"), 20);
    }
  }
  // 8.16
  if (c(QStringLiteral("pnlRecipienteIndustrial")).visivel && Q_RecipienteIndustrial.active() &&
      !Q_RecipienteIndustrial.eof()) {
    p.set(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), Q_RecipienteIndustrial.fieldValue(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")));
    p.set(QStringLiteral("PESO_RECIPIENTE"), Q_RecipienteIndustrial.fieldValue(QStringLiteral("PESO")));
  }
  p.set(QStringLiteral("QTDE_VARA"), c(QStringLiteral("edtVaras")).valor);
  p.set(QStringLiteral("TARA_TOTAL_VARA"), taras_.totalVara());
  // An automatic quartering always books the line's almoxarifado address.
  if (k.quarteioAutomatico == 1) idEndereco = linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
  p.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), idEndereco);
  p.set(QStringLiteral("ID_TABELA_PCP_TENDAL"), id_tabela_pcp_tendal != 0 ? QVariant(id_tabela_pcp_tendal) : QVariant());
  return p;
}

void PesagemDesossaDetalhe::finalComum(bool requisicao, bool manual) {
  db::Connection& con = db_.connection();
  // Commits any transaction left open, such as the weighing's own after a refusal, unless a hook
  // or pallet read holds it.
  if (con.inTransaction() && !lendo_gancheira && !lendo_pallet) con.commit();
  // the hook's labels were weighed (or the weighing failed): a new hook
  // starts with a new summary
  liberaResumoLeitura();
  if (manual && leitor_usb()) {
    c(QStringLiteral("Edit6")).habilitado = true;
    focaSePuder(QStringLiteral("Edit6"));
  }
  c(QStringLiteral("Edit6")).texto.clear();
  CodBarra.clear();
  // The totals reopen the grid right after: once is enough.
  limpaDados(false);
  TestaNumeracaoPecas();
  // Reprint (F10) is enabled only while the grid has rows.
  c(QStringLiteral("SpeedButton11")).habilitado = Q_Principal.recordCount() > 0;
  // For a request-reply scale, the timer's earlier handlers are disconnected so that only one
  // fires. After 3000 ms Confirm is enabled again and the waiting label is shown.
  if (requisicao) {
    esperaRequisicao_.disconnect();
    esperaRequisicao_.setSingleShot(true);
    connect(&esperaRequisicao_, &QTimer::timeout, this, [this] {
      c(QStringLiteral("B_Confirma")).habilitado = true;
      c(QStringLiteral("lblAguardandoPesagem")).visivel = true;
      avisa();
    });
    esperaRequisicao_.start(3000);
  }
}

void PesagemDesossaDetalhe::proximaPesagem(bool gravou) {
  // Not recorded: the number is read again, because numero_carcaca advanced only for recorded
  // pieces.
  if (!gravou) AtualizaNumeroCarcaca();
  // the success sound is for a unit that was recorded, never after a refusal
  if (gravou) TocarSom(0);
  // Zeroing the weight keeps the last unit's weight from being confirmed again.
  estado().Peso_Gravar = 0;
  if (modo_ == 1 || modo_ == 2) {
    focaSePuder(QStringLiteral("Edit2"));
    c(QStringLiteral("B_Confirma")).habilitado = true;
    estado().Nova_Pesagem = true;
  }
  // modo_ 3: the caption is forced to "close" so the click takes step 3 and closes the indicator.
  // F1 is then disabled.
  if (modo_ == 3) {
    c(QStringLiteral("SpeedButton10")).texto = captionEncerrar();
    SpeedButton10Click();
    c(QStringLiteral("SpeedButton10")).habilitado = false;
  }
  if ((modo_ == 2 || modo_ == 3) && c(QStringLiteral("CheckBox2")).marcado &&
      parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("L"))
    estado().leitor_usb = true;
  LeuEtiquetaRastreabilidade = false;
  // Edit1 shows the next number with no decimals.
  c(QStringLiteral("Edit1")).texto = QString::number(numero_carcaca, 'f', 0);
}

void PesagemDesossaDetalhe::finalConfirmacao() {
  const bool requisicao = parametroPeriferico.protocoloBalancaPrix == 1;
  // A request-reply scale that ended in error reopens the weighing after 3000 ms (Pesando,
  // Confirm, waiting label). This is separate from finalComum's timer, which does not set Pesando.
  if (requisicao && (v_erro || erroUSB)) {
    esperaRequisicao_.disconnect();
    esperaRequisicao_.setSingleShot(true);
    connect(&esperaRequisicao_, &QTimer::timeout, this, [this] {
      c(QStringLiteral("B_Confirma")).habilitado = true;
      estado().Pesando = true;
      c(QStringLiteral("lblAguardandoPesagem")).visivel = true;
      avisa();
    });
    esperaRequisicao_.start(3000);
  }
  // With an "L" reader in label modes, every ending, successful or not, sets erroUSB and reopens
  // the label field.
  if ((modo_ == 2 || modo_ == 3) && parametroPeriferico.TipoLeitor.toUpper() == QLatin1String("L")) {
    erroUSB = true;
    c(QStringLiteral("Edit6")).habilitado = true;
    focaSePuder(QStringLiteral("Edit6"));
  }
  // A remembered lot label is put back and read again through leituraEtiqueta, except on a hook
  // rail. The text is set again after the callback, so the field shows the lot label whatever the
  // callback left in it.
  if (!vEtiquetaLoteInformada.trimmed().isEmpty() && !c(QStringLiteral("cbGancheira")).marcado) {
    c(QStringLiteral("Edit6")).texto = vEtiquetaLoteInformada;
    if (leituraEtiqueta) leituraEtiqueta(vEtiquetaLoteInformada);
    focaSePuder(QStringLiteral("Edit2"));
    c(QStringLiteral("Edit6")).texto = vEtiquetaLoteInformada;
  }
}

}  // namespace kavro
