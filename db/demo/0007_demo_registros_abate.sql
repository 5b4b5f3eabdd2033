-- Demo plant's slaughter: the kill days, the lots and the carcasses
-- (slaughter registers) that feed the deboning, and the quarters boxed from
-- them, so that a box label shows what it shows at the plant: the lot, the
-- kill day and the slaughter date.  Ids follow 0002/0003 (lots 1..3 exist).
--
-- Orders keep data_abate as they are: an order with a slaughter date makes
-- the station start in "Leitor" (the carcass comes from a label), so the
-- orders weighed on the scale know their slaughter through their lot only.
--
-- Applied once per database after 0006, as postgres, in one transaction.

-------------------------------------------------------------------------------
-- Kill days, age classes, lots
-------------------------------------------------------------------------------

-- The slaughter floor numbers its kill days; every carcass of a day's kill
-- carries the number, and the labels print it as DIA.
INSERT INTO kavro_pec.dia (id_dia, numero_dia)
VALUES (1, '01'),   -- two days ago
       (2, '02');   -- yesterday

INSERT INTO kavro_pec.idade (id_idade, descricao, meses_inicio, meses_fim)
VALUES (1, 'DENTE DE LEITE', 0,  12),
       (2, '2 DENTES',       12, 24),
       (3, '4 DENTES',       24, 36);

-- Lot 500 was killed the day before 501 and 502 and feeds yesterday's
-- table; 701 is yesterday's pig kill.
INSERT INTO kavro_pec.lote_abate (id_lote_abate, codigo_empresa, numero_lote, sequencia, data_abate)
VALUES (4, 1, 500, 1, current_date - 2),
       (5, 1, 701, 3, current_date - 1);

-- The lot whose carcasses each order debones.  Industrialised and
-- reprocessing orders take no carcasses; their labels have no slaughter.
UPDATE kavro_pcp.ordem_producao
   SET id_lote_abate = CASE
           WHEN id_ordem_producao IN (1021, 1022) THEN 2
           WHEN id_ordem_producao = 1061 THEN 4
           WHEN id_ordem_producao IN (3011, 3012) THEN 5
           ELSE 1
       END
 WHERE id_lote_abate IS NULL
   AND id_ordem_producao IN (1021, 1022, 1041, 1042, 1051, 1061, 2011, 2012, 2013, 2014,
                             3011, 3012, 8011, 8012, 8013, 8021, 9011, 10011);

-------------------------------------------------------------------------------
-- Slaughter registers
-------------------------------------------------------------------------------
-- Ids <lot><nn>; the carcass weighing at the end of the slaughter line is
-- 60000 + the register.  Sequences run through a day's kill: lot 501 took
-- the first four carcasses of yesterday, 502 the next four.  Every side
-- qualified for origin 4 (BRASIL), which the plant's markets take.

INSERT INTO kavro_pec.registro_abate
       (id_registro_abate, codigo_empresa, id_carcaca_pesagem, id_lote_abate, data_abate, sequencia_abate,
        numero_brinco, id_dia, id_idade, id_especie, id_tipificacao, id_qualidade, procedencia_final,
        procedencia_final_b, resultado_classificacao)
SELECT r.id, l.codigo_empresa, 60000 + r.id, l.id_lote_abate, l.data_abate, r.sequencia,
       r.brinco, r.dia, r.idade, r.especie, r.tipificacao, 1, 4, 4, CASE WHEN r.especie = 1 THEN 'EX' END
  FROM (VALUES
    (101, 1, 1, '105350000501001', 2, 2,    1, 1),
    (102, 1, 2, '105350000501002', 2, 2,    1, 1),
    (103, 1, 3, '105350000501003', 2, 3,    1, 2),
    (104, 1, 4, '105350000501004', 2, 3,    1, 2),
    (201, 2, 5, '105350000502001', 2, 2,    1, 3),
    (202, 2, 6, '105350000502002', 2, 2,    1, 3),
    (203, 2, 7, '105350000502003', 2, 3,    1, 3),
    (204, 2, 8, '105350000502004', 2, 1,    1, 3),
    (301, 3, 1, '205350000601001', 1, 2,    1, 1),
    (302, 3, 2, '205350000601002', 1, 2,    1, 1),
    (303, 3, 3, '205350000601003', 1, 3,    1, 2),
    (401, 4, 1, '105350000500001', 1, 2,    1, 1),
    (402, 4, 2, '105350000500002', 1, 3,    1, 2),
    (501, 5, 1, NULL,              2, NULL, 2, 3),
    (502, 5, 2, NULL,              2, NULL, 2, 3),
    (503, 5, 3, NULL,              2, NULL, 2, 3)
 ) AS r (id, lote, sequencia, brinco, dia, idade, especie, tipificacao)
  JOIN kavro_pec.lote_abate l ON l.id_lote_abate = r.lote;

INSERT INTO kavro_pec.destino_abate_procedencia
       (id_destino_abate_procedencia, id_destino_abate, id_destino_procedencia, permitir)
VALUES (1, 1, 4, 1),
       (2, 2, 4, 1),
       (3, 3, 4, 1);

-------------------------------------------------------------------------------
-- Quarters boxed at the slaughter
-------------------------------------------------------------------------------
-- The hindquarter boxes in stock are both sides of carcass 101; the
-- forequarters on hook rail 1, both sides of carcass 201 (lot 502, as
-- their lot parameter says).  Piece types as the families reference them:
-- 1 hindquarter, 3 forequarter.

INSERT INTO kavro_pcp.quarteio
       (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, id_carcaca_pesagem,
        data_movimentacao, peso, usuario_criacao, forma_pesagem, tipo_peca, id_registro_abate, banda, nome_terminal,
        id_lote_entrada)
SELECT q.id, L.codigo_almoxarifado, L.id_endereco_almoxarifado, L.sequencial_produto, 60000 + q.registro,
       R.data_abate + interval '20 hours', L.peso, 'operador', 'Q', q.tipo_peca, q.registro, q.banda, 'DEMO',
       L.id_lote_entrada
  FROM (VALUES (1, 1, 101, '1', 1),
               (2, 2, 101, '2', 1),
               (3, 3, 201, '1', 3),
               (4, 4, 201, '2', 3)) AS q (id, caixa, registro, banda, tipo_peca)
  JOIN kavro_pcp.lote_entrada L ON L.id_lote_entrada = q.caixa
  JOIN kavro_pec.registro_abate R ON R.id_registro_abate = q.registro;

SELECT setval('kavro_pcp.sq_quarteio', (SELECT max(id_quarteio) FROM kavro_pcp.quarteio));

-------------------------------------------------------------------------------
-- pH at the opening of the chill rooms
-------------------------------------------------------------------------------
-- Yesterday's beef kill went into room C1 at four in the morning, matured
-- 25 hours and read exportable, inside the European Union's range: what
-- the market of order 1011 asks of the carcasses its boxes come from.
-- History ids from 101.

INSERT INTO kavro_mat.camara (id_camara, codigo_empresa, numero_camara, descricao)
VALUES (1, 1, 'C1', 'CÂMARA 1 - MATURAÇÃO'),
       (2, 1, 'C2', 'CÂMARA 2 - RESFRIAMENTO');

INSERT INTO kavro_pec.historico_abertura_camara
       (id_historico_abertura_camara, id_camara, data_fechamento_camara, data_abertura_camara, maturacao, usuario)
VALUES (101, 1, current_date - 1 + interval '4 hours', current_date + interval '5 hours', 1, 'supervisor');

INSERT INTO kavro_pec.historico_abertura_camara_item
       (id_historico_abertura_camara_item, id_historico_abertura_camara, id_registro_abate, valor_ph,
        resultado_classificacao)
SELECT 100 + row_number() OVER (ORDER BY R.id_registro_abate), 101, R.id_registro_abate,
       5.55 + (R.sequencia_abate % 4) * 0.05, 'EX'
  FROM kavro_pec.registro_abate R
 WHERE R.id_lote_abate IN (1, 2);

-------------------------------------------------------------------------------
-- Box labels: the slaughter of the weighing
-------------------------------------------------------------------------------
-- The carcass is the one the weighing recorded, else the one its box was
-- quartered from; the lot is the carcass's, else the order's; the kill day
-- is the carcass's, else that of its lot's carcasses.  What the session
-- passes (the carcass it read, the order's slaughter date) comes first.

UPDATE kavro_ven.layout_exp
   SET sql = $sql$
SELECT P.codigo_produto,
       P.descricao AS produto,
       COALESCE(CAST(:LOTE AS text), to_char(R.sequencia_abate, 'FM0000'), CAST(LA.numero_lote AS text),
                CAST(PL.numero_lote AS text), '') AS lote,
       COALESCE(CAST(:DIA AS text), DR.numero_dia, R.numero_brinco, DL.numero_dia, '') AS dia,
       COALESCE(CAST(:DATA_PRODUCAO AS date), CAST(PD.data_movimento AS date)) AS data_producao,
       COALESCE(CAST(:DATA_ABATE AS date), CAST(O.data_abate AS date), CAST(R.data_abate AS date),
                CAST(LA.data_abate AS date)) AS data_abate,
       PD.peso,
       COALESCE(LE.numero_caixa, lpad(CAST(PD.id_pesagem_desossa AS text), 10, '0')) AS numero_caixa
  FROM kavro_pec.pesagem_desossa PD
  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao
  LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto
  LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = PD.id_parametro_lote
  LEFT JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = PD.id_lote_entrada AND LE.origem = 'QA'
  LEFT JOIN kavro_pec.registro_abate R
    ON R.id_registro_abate = COALESCE(PD.id_registro_abate,
                                      (SELECT Q.id_registro_abate
                                         FROM kavro_pcp.quarteio Q
                                        WHERE Q.id_lote_entrada = PD.id_lote_entrada
                                          AND Q.data_estorno IS NULL
                                        ORDER BY Q.id_quarteio DESC
                                        LIMIT 1))
  LEFT JOIN kavro_pec.dia DR ON DR.id_dia = R.id_dia
  LEFT JOIN kavro_pec.lote_abate LA ON LA.id_lote_abate = COALESCE(R.id_lote_abate, O.id_lote_abate)
  LEFT JOIN LATERAL (SELECT D.numero_dia
                       FROM kavro_pec.registro_abate RL
                       JOIN kavro_pec.dia D ON D.id_dia = RL.id_dia
                      WHERE RL.id_lote_abate = LA.id_lote_abate
                      ORDER BY RL.sequencia_abate
                      LIMIT 1) DL ON true
 WHERE PD.id_pesagem_desossa = currval('kavro_pec.sq_pesagem_desossa')
$sql$
 WHERE id_layout_exp = 2;

-- The line label takes the same slaughter from the order's last weighing.
-- A box without a slaughter or production lot carries the production
-- table it was made in.
UPDATE kavro_ven.layout_exp
   SET sql = $sql$
SELECT P.codigo_produto,
       P.descricao AS produto,
       COALESCE(to_char(R.sequencia_abate, 'FM0000'), CAST(LA.numero_lote AS text), CAST(PL.numero_lote AS text),
                CAST(O.id_tabela_pcp AS text)) AS lote,
       CAST(PD.data_movimento AS date) AS data_producao,
       COALESCE(CAST(O.data_abate AS date), CAST(R.data_abate AS date), CAST(LA.data_abate AS date)) AS data_abate,
       PD.peso,
       COALESCE(LE.numero_caixa, lpad(CAST(PD.id_pesagem_desossa AS text), 10, '0')) AS numero_caixa
  FROM kavro_pec.pesagem_desossa PD
  JOIN kavro_pcp.ordem_producao O ON O.id_ordem_producao = PD.id_ordem_producao
  LEFT JOIN kavro_ven.produto P ON P.sequencial_produto = PD.sequencial_produto
  LEFT JOIN kavro_pcp.parametro_lote PL ON PL.id_parametro_lote = PD.id_parametro_lote
  LEFT JOIN kavro_pcp.lote_entrada LE ON LE.id_lote_entrada = PD.id_lote_entrada AND LE.origem = 'QA'
  LEFT JOIN kavro_pec.registro_abate R
    ON R.id_registro_abate = COALESCE(PD.id_registro_abate,
                                      (SELECT Q.id_registro_abate
                                         FROM kavro_pcp.quarteio Q
                                        WHERE Q.id_lote_entrada = PD.id_lote_entrada
                                          AND Q.data_estorno IS NULL
                                        ORDER BY Q.id_quarteio DESC
                                        LIMIT 1))
  LEFT JOIN kavro_pec.lote_abate LA ON LA.id_lote_abate = COALESCE(R.id_lote_abate, O.id_lote_abate)
 WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))
 ORDER BY PD.id_pesagem_desossa DESC
 LIMIT 1
$sql$
 WHERE id_layout_exp = 1;

-------------------------------------------------------------------------------
-- Demo helper
-------------------------------------------------------------------------------

-- The carcasses were killed on their lot's day.  kavro_pcp.demo_traz_para_hoje
-- moves the lots; this brings their registers along, and the boxes
-- quartered from them with all their dates.  Nothing changes on the day
-- the data was loaded.
CREATE PROCEDURE kavro_pcp.demo_abate_no_dia_do_lote()
    LANGUAGE sql
AS $$
    UPDATE kavro_pec.registro_abate R
       SET data_abate = LA.data_abate
      FROM kavro_pec.lote_abate LA
     WHERE LA.id_lote_abate = R.id_lote_abate
       AND R.data_abate IS DISTINCT FROM LA.data_abate;

    UPDATE kavro_pcp.lote_entrada L
       SET data_producao = L.data_producao + (R.data_abate - L.data_abate),
           data_validade = L.data_validade + (R.data_abate - L.data_abate),
           data_abate = R.data_abate
      FROM kavro_pcp.quarteio Q
      JOIN kavro_pec.registro_abate R ON R.id_registro_abate = Q.id_registro_abate
     WHERE Q.id_lote_entrada = L.id_lote_entrada
       AND Q.data_estorno IS NULL
       AND L.data_abate <> R.data_abate;
$$;
