-- Demo plant's carcass quarters straight from the slaughter floor, read by
-- their traceability labels: "R", the slaughter register in 13 digits, the
-- side (1 or 2, printed A or B by some floors) and the piece type (1
-- hindquarter, 2 pistola, 3 forequarter).  The README lists the codes
-- ("Demo traceability labels").
--
-- DESOSSA QUARTOS RASTREADOS (line 12) weighs in "Leitor e Balança": the
-- label identifies the quarter, the scale gives its weight.  Its table 1201
-- has two orders, the traced hindquarter (12011, slaughter lot 503 killed
-- yesterday) and the traced forequarter (12012, killed yesterday, no lot),
-- and one item sold to a market that refuses carcasses with cysticercosis.
--
-- The slaughter floor boxed each quarter under its label's code (digit
-- side), with the quartering row that names the register, side and piece:
-- that box is the stock the label stands for and the weighing consumes.
--
-- Ids follow the demo's scheme: line 12, table 1201, orders 1201n; lot 6
-- (number 503) and its registers 6nn, with the carcass weighing 60000 + the
-- register; boxes and quartering rows from 9601 (the boxes of 0008 are
-- 95nn).  Applied once per database after 0008, as postgres, in one
-- transaction.

-------------------------------------------------------------------------------
-- The traced quarters as products
-------------------------------------------------------------------------------
-- Moved by their labels ('L'): the order's product is the weighing's
-- product, and the label must be one of it.

INSERT INTO kavro_mat.material (codigo_material, descricao)
VALUES ('M9101', 'TRASEIRO BOVINO RASTREADO'),
       ('M9103', 'DIANTEIRO BOVINO RASTREADO');

INSERT INTO kavro_ven.produto
       (sequencial_produto, codigo_produto, descricao, peso_bruto, forma_movimentacao, tara_gancheira, tara_balancim,
        codigo_material, dias_validade, id_embalagem_coletiva)
VALUES (20, '9101', 'TRASEIRO BOVINO RASTREADO',  60.000, 'L', 1.200, 0.800, 'M9101', 30, 3),
       (21, '9103', 'DIANTEIRO BOVINO RASTREADO', 50.000, 'L', 1.200, 0.800, 'M9103', 30, 3);

-- A family of their own: the traced quarters are the raw material of this
-- line only, not of the other beef lines' families.
INSERT INTO kavro_pcp.familia (id_familia, descricao)
VALUES (12, 'QUARTOS BOVINOS RASTREADOS');

INSERT INTO kavro_pcp.familia_materia_prima (id_familia, codigo_material)
VALUES (12, 'M9101'),
       (12, 'M9103');

INSERT INTO kavro_pcp.familia_lote (id_familia, id_parametro_lote)
VALUES (12, 1);

-------------------------------------------------------------------------------
-- The line, its table and orders
-------------------------------------------------------------------------------

INSERT INTO kavro_pcp.linha_producao
       (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa, codigo_almoxarifado_producao,
        id_endereco_almoxarifado, forma_entrada_padrao, codigo_fabrica, utiliza_retorno_materia_prima,
        possui_etapas_producao, gera_materia_prima_produto, exibir_qntd_prog_ent_prod)
VALUES (12, 1, 'DESOSSA QUARTOS RASTREADOS', 'D', 1, 1, 13, 'A', '01', 0, 0, 1, 1);

INSERT INTO kavro_pcp.usuario_linha_producao (id_linha_producao, usuario)
VALUES (12, 'supervisor'),
       (12, 'operador'),
       (12, 'encarregado');

INSERT INTO kavro_pcp.tabela_pcp
       (id_tabela_pcp, id_linha_producao, descricao, data_programacao, operacao, origem, id_familia, prioridade, turno)
VALUES (1201, 12, 'DESOSSA QUARTOS RASTREADOS', current_date, 'N', 'P', 12, 1, NULL);

INSERT INTO kavro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim, motivo, usuario)
VALUES (1201, 'A', localtimestamp(0) - interval '2 hours', NULL, NULL, 'supervisor');

-- Yesterday's third kill (after lots 501 and 502).
INSERT INTO kavro_pec.lote_abate (id_lote_abate, codigo_empresa, numero_lote, sequencia, data_abate)
VALUES (6, 1, 503, 3, current_date - 1);

INSERT INTO kavro_pcp.ordem_producao
       (id_ordem_producao, id_tabela_pcp, codigo_empresa, id_procedencia, sequencial_produto, id_processo,
        id_parametro_lote, id_lote_abate, data, data_abate, quantidade, codigo_unidade_medida, situacao, placa,
        observacao_ordem_producao)
VALUES (12011, 1201, 1, 1, 20, NULL, 1, 6,    current_date, current_date - 1, 1200, 'KG', 'P', 'RST5F67',
        'Quartos lidos pela etiqueta de rastreabilidade do abate.'),
       (12012, 1201, 1, 1, 21, NULL, 1, NULL, current_date, current_date - 1, 800,  'KG', 'P', NULL, NULL);

-------------------------------------------------------------------------------
-- The market behind the table
-------------------------------------------------------------------------------
-- Sold to the United States, which takes the plant's BRASIL origin but no
-- carcass side with cysticercosis; it prints the internal market's label,
-- which shows the carcass's lot, kill day and slaughter date.

INSERT INTO kavro_pec.destino_abate
       (id_destino_abate, descricao, sigla, tipo_destino, mercado_interno, data_abate, ph, tempo_maturacao,
        classificado_abate, imprime_etiqueta, layout_etiqueta, exigencia_cronologia)
VALUES (5, 'ESTADOS UNIDOS', 'EUA', 'D', 0, 0, 0, 0, 1, 1, 2, 0);

INSERT INTO kavro_pec.destino_abate_procedencia
       (id_destino_abate_procedencia, id_destino_abate, id_destino_procedencia, permitir)
VALUES (4, 5, 4, 1);

INSERT INTO kavro_pec.destino_abate_motivo (id_destino_abate_motivo, id_destino_abate, motivo_desclassificacao, desclassifica)
VALUES (5001, 5, 'CISTICERCOSE', 1);

INSERT INTO kavro_ven.ordem_venda (id_ordem_venda, codigo_empresa, id_destino_abate)
VALUES (70003, 1, 5);

INSERT INTO kavro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade, id_ordem_venda)
VALUES (1201, 1201, 20, 1200, 70003);

-------------------------------------------------------------------------------
-- Slaughter registers
-------------------------------------------------------------------------------
-- Lot 503: sequences 9 on of yesterday's kill, origin BRASIL on both sides.
-- 606 has no carcass weighing (the scale at the end of the slaughter line
-- missed it); 607's side A was found with cysticercosis.  403 belongs to
-- lot 500, killed the day before yesterday.

INSERT INTO kavro_pec.registro_abate
       (id_registro_abate, codigo_empresa, id_carcaca_pesagem, id_lote_abate, data_abate, sequencia_abate,
        numero_brinco, id_dia, id_idade, id_especie, id_tipificacao, id_qualidade, procedencia_final,
        procedencia_final_b, resultado_classificacao)
SELECT r.id, l.codigo_empresa, CASE WHEN r.pesada THEN 60000 + r.id END, l.id_lote_abate, l.data_abate, r.sequencia,
       r.brinco, r.dia, r.idade, 1, r.tipificacao, 1, 4, 4, 'EX'
  FROM (VALUES
    (601, 6, 9,  '105350000503001', 2, 2, 1, true),
    (602, 6, 10, '105350000503002', 2, 2, 2, true),
    (603, 6, 11, '105350000503003', 2, 3, 1, true),
    (604, 6, 12, '105350000503004', 2, 2, 1, true),
    (605, 6, 13, '105350000503005', 2, 1, 3, true),
    (606, 6, 14, '105350000503006', 2, 2, 1, false),
    (607, 6, 15, '105350000503007', 2, 3, 3, true),
    (403, 4, 3,  '105350000500003', 1, 2, 1, true)
 ) AS r (id, lote, sequencia, brinco, dia, idade, tipificacao, pesada)
  JOIN kavro_pec.lote_abate l ON l.id_lote_abate = r.lote;

INSERT INTO kavro_pec.historico_anomalia
       (id_historico_anomalia, id_registro_abate, banda, motivo_desclassificacao, data_registro, usuario)
VALUES (601, 607, 'A', 'CISTICERCOSE', current_date - 1 + interval '9 hours', 'supervisor');

-------------------------------------------------------------------------------
-- The quarters in stock, under their labels
-------------------------------------------------------------------------------
-- One box and one quartering row per quarter.  R000000000069911 names
-- register 699, which this plant never slaughtered (a quarter bought from
-- another plant under its own label).

INSERT INTO kavro_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao, data_validade, data_abate,
        codigo_almoxarifado, id_endereco_almoxarifado, id_parametro_lote, especie_movimento, codigo_sif, origem,
        producao, quarteio, liberado, bloqueado)
SELECT q.id, 'R' || lpad(q.registro::text, 13, '0') || q.banda || q.tipo_peca,
       CASE WHEN q.tipo_peca = 1 THEN 20 ELSE 21 END, q.peso, 1,
       d.abate, d.abate + interval '30 days', d.abate, 1, 13, 1, 'E', '1234', 'QA', 1, 1, 1, 0
  FROM (VALUES
    (9601, 601, 1, 1, 61.150), (9602, 601, 2, 1, 60.700), (9603, 601, 1, 3, 49.850), (9604, 601, 2, 3, 50.300),
    (9605, 602, 1, 1, 58.400), (9606, 602, 2, 1, 58.950),
    (9607, 603, 1, 1, 62.300), (9608, 604, 1, 1, 59.600), (9609, 605, 1, 1, 60.050),
    (9610, 606, 1, 1, 57.800),
    (9611, 607, 1, 1, 61.900), (9612, 607, 2, 1, 62.250),
    (9613, 403, 1, 1, 60.400), (9614, 403, 1, 3, 49.200),
    (9615, 699, 1, 1, 59.100)
 ) AS q (id, registro, banda, tipo_peca, peso)
  LEFT JOIN kavro_pec.registro_abate R ON R.id_registro_abate = q.registro
 CROSS JOIN LATERAL (SELECT coalesce(R.data_abate, current_date - 1) AS abate) d;

INSERT INTO kavro_pcp.quarteio
       (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, id_carcaca_pesagem,
        data_movimentacao, peso, usuario_criacao, forma_pesagem, tipo_peca, id_registro_abate, banda, nome_terminal,
        id_lote_entrada)
SELECT L.id_lote_entrada, L.codigo_almoxarifado, L.id_endereco_almoxarifado, L.sequencial_produto, R.id_carcaca_pesagem,
       L.data_abate + interval '20 hours', L.peso, 'operador', 'Q', CAST(substr(L.numero_caixa, 16, 1) AS smallint),
       CAST(substr(L.numero_caixa, 2, 13) AS bigint), substr(L.numero_caixa, 15, 1), 'DEMO', L.id_lote_entrada
  FROM kavro_pcp.lote_entrada L
  LEFT JOIN kavro_pec.registro_abate R ON R.id_registro_abate = CAST(substr(L.numero_caixa, 2, 13) AS bigint)
 WHERE L.id_lote_entrada BETWEEN 9601 AND 9615;

-------------------------------------------------------------------------------
-- Labels of 16 characters
-------------------------------------------------------------------------------
-- The box number of a traceability label is the whole code: the reading
-- finds the quarter's box by it.

INSERT INTO kavro_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (3, 16, 'ETIQUETA RASTREABILIDADE ABATE');

INSERT INTO kavro_pcp.item_parametro_codigo_barras
       (id_item_parametro_codigo_barras, id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES (8, 3, 'NUMERO_CAIXA', 1, 16);
